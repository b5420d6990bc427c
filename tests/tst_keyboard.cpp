// The keyboard alone reaches and presses every control of each page and
// dialog, and assistive technology reads each picture button's caption.

#include "MainWindow.h"
#include "Fixtures.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "ui/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every picture button of the program: the window (or dialog) that holds it,
// its name and its caption.
struct NamedButton
{
    // Object name of the top-level widget that holds the button. owner() turns "Form1" into the
    // main window's central widget, and any other name into a QDialog found under the form.
    const char* owner;
    // An objectName that is unique only within its owner: Form2 and Form4 each have their own img1
    // and img2, so the owner is needed to tell them apart.
    const char* name;
    // UTF-8 text that is converted with QString::fromUtf8 in the data function. It is compared
    // with both the widget's accessibleName and the accessible interface's Name text.
    const char* caption;
};

// Each entry becomes one row of pictureButtonIsNamedByItsCaption. everyPictureButtonIsListed
// compares the length of this table with the number of PictureButton children found, so a picture
// button that is not listed here makes that test fail.
const NamedButton kPictureButtons[] = {
    {"Form1", "imgPrev", "wstecz"},
    {"Form1", "imgNext", "dalej"},
    {"Form1", "imgExit", "zamknij test"},
    {"Form1", "img1", "Otwórz test"},
    {"Form1", "img2", "Utwórz nowy test"},
    {"Form1", "imgOpenFolder", "Otwórz folder z testami"},
    {"Form1", "imgDrukujTest", "drukuj test"},
    {"Form1", "imgEdytujTest", "edytuj test"},
    {"Form1", "imgUruchomTest", "uruchom test"},
    {"Form1", "imgEksportuj", "eksportuj"},
    {"Form1", "imgWyniki", "wyniki"},
    {"Form1", "imgSprawdzKarty", "sprawdź karty odpowiedzi"},
    {"Form1", "img4", "zapisz do pliku"},
    {"Form1", "imgKluczDrukuj", "drukuj"},
    {"Form1", "imgAddQuestion", "dodaj pytanie"},
    {"Form1", "imgDeleteQuestion", "usuń pytanie"},
    {"Form1", "imgImportQuestion", "importuj pytania"},
    {"Form1", "imgWylosuj", "wylosuj"},
    {"Form1", "imgAnuluj", "anuluj"},
    {"Form1", "imgImportuj", "importuj"},
    {"Form2", "img1", "anuluj"},
    {"Form2", "img2", "ok"},
    {"Form4", "img1", "anuluj"},
    {"Form4", "img2", "ok"},
};

} // namespace

// init() builds a fresh MainWindow for every test function and data row, and cleanup() destroys
// it. Pages reached and dialogs made in one row therefore never carry into the next.
class tst_Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabWalksThePage_data();
    void tabWalksThePage();
    void tabWalksTheDialog_data();
    void tabWalksTheDialog();
    void keyPressesTheFocusedPictureButton_data();
    void keyPressesTheFocusedPictureButton();
    void focusFrameShowsKeyboardFocusOnly_data();
    void focusFrameShowsKeyboardFocusOnly();
    void clickLeavesTheFocusWhereItWas();
    void assistiveTechnologyPressesAPictureButton();
    void arrowKeysChooseTheCorrectAnswer();
    void pictureButtonIsNamedByItsCaption_data();
    void pictureButtonIsNamedByItsCaption();
    void everyPictureButtonIsListed();

private:
    // Walks from the start page to `page` the way a user does.
    void goTo(int page);
    // The pages of a test and the dialogs are made when first needed: this
    // opens both dialogs, as a user does, and leaves a test open.
    void makeEveryControl();
    // Gives `first` the focus and presses Tab until the focus comes back to
    // it: the names of the widgets visited, `first` included.
    static QStringList tabCycle(QWidget* first);
    // Searches only under the central widget, by object name, and stops the whole run with qFatal
    // if nothing is found, so callers never receive null.
    QWidget* child(const char* name) const;
    // Returns null for a dialog that has not been made yet, which makeEveryControl checks after
    // opening both dialogs.
    QWidget* owner(const char* name) const;

    // Reset in cleanup, so each test begins on the start page of a new window.
    std::unique_ptr<MainWindow> m_window;
    // The test file that is queued as the answer whenever a click raises an open-file prompt.
    QString m_path;
};

void tst_Keyboard::init()
{
    m_window = std::make_unique<MainWindow>();
    // The file name is appended to TestsFolder as it stands, with no separator added.
    m_path = m_window->form->TestsFolder + QStringLiteral("Próba.test");
    // Written anew in each init, so anything a test saved into the file does not reach the next
    // test.
    WriteBytes(m_path, DefaultTestFile);
}

void tst_Keyboard::cleanup()
{
    // Destroying the window here, before the next init, keeps each test independent of the focus,
    // pages and dialogs left by the last one.
    m_window.reset();
}

QWidget* tst_Keyboard::child(const char* name) const
{
    // The window's own widgets: the dialogs have names of their own, such as img1.
    auto* widget = m_window->form->centralWidget()->findChild<QWidget*>(QLatin1String(name));
    // This is fatal rather than a failed check because a missing name means the fixture itself is
    // broken, and returning null would crash the caller.
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QWidget* tst_Keyboard::owner(const char* name) const
{
    // The main window's controls sit in its central widget, not in a dialog.
    if (qstrcmp(name, "Form1") == 0)
        return m_window->form->centralWidget();
    // findChild searches recursively, so this finds a dialog at any depth under the form. It
    // returns null until something has made that dialog.
    return m_window->form->findChild<QDialog*>(QLatin1String(name));
}

void tst_Keyboard::goTo(int page)
{
    // A new window already shows the start page, so nothing needs to be clicked.
    if (page == TForm1::StartPage)
        return;
    // The answer is queued before the click so that the open prompt raised by img1 has a file to
    // open.
    m_window->prompts.openAnswers << m_path;
    ClickChild(m_window->form->centralWidget(), "img1");
    // The >= comparisons rely on the page constants being numbered in the order a user reaches
    // them: opening leads to the summary, editing to the properties, and next to the questions.
    if (page >= TForm1::PropertiesPage)
        ClickChild(m_window->form->centralWidget(), "imgEdytujTest");
    if (page >= TForm1::QuestionsPage)
        ClickChild(m_window->form->centralWidget(), "imgNext");
    // The import page needs a second queued answer, because importing questions asks for the file
    // to import from, which here is the same test.
    if (page == TForm1::ImportPage) {
        m_window->prompts.openAnswers << m_path;
        ClickChild(m_window->form->centralWidget(), "imgImportQuestion");
    }
    // Any click that did not land on the expected page ends the run, instead of letting the test
    // go on against the wrong page.
    if (m_window->form->PageIndex() != page)
        qFatal("could not reach page %d", page);
}

void tst_Keyboard::makeEveryControl()
{
    // The rejection is armed again before each click that opens a dialog, so each dialog is closed
    // as soon as it is shown and the click can return.
    const auto cancel = [] { WhenModalShown([](QDialog* dialog) { dialog->reject(); }); };
    cancel();
    // On the start page, img2 opens the dialog for the new test's file name, and cancelling it
    // leaves the window on the start page.
    ClickChild(m_window->form->centralWidget(), "img2");
    goTo(TForm1::ImportPage);
    cancel();
    // On the import page, imgWylosuj opens the dialog for the number of questions to draw.
    ClickChild(m_window->form->centralWidget(), "imgWylosuj");
    if (!owner("Form2") || !owner("Form4"))
        qFatal("the dialogs were not made");
}

QStringList tst_Keyboard::tabCycle(QWidget* first)
{
    // Uses TabFocusReason, the reason a real Tab key would give.
    first->setFocus(Qt::TabFocusReason);
    QStringList visited{first->objectName()};
    // A widget that cannot take the focus, for example one that is hidden or has no focus policy,
    // yields only its own name, so the comparison with the expected order fails visibly.
    if (QApplication::focusWidget() != first)
        return visited;
    // Far more steps than any page has controls: a cycle that never comes
    // back shows up as a long list.
    for (int step = 0; step < 40; ++step) {
        // Sends Tab to whichever widget holds the focus at this moment, as the keyboard would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Reaching first again closes the cycle, so first is listed only once.
        if (focused == first)
            break;
        // A step that leaves no widget focused is recorded by a placeholder instead of
        // dereferencing null.
        visited << (focused ? focused->objectName() : QStringLiteral("(nothing)"));
    }
    return visited;
}

void tst_Keyboard::tabWalksThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");

    // Each page's controls as they are read, top to bottom and left to right,
    // then the bottom strip from left to right.
    QTest::newRow("start") << int(TForm1::StartPage)
                           << QStringList{"img1", "img2", "imgOpenFolder"};
    // The summary's walk starts at btnLabSettings, which is not a picture button, and its bottom
    // strip ends with imgExit and imgPrev; this page has no imgNext.
    QTest::newRow("summary") << int(TForm1::SummaryPage)
                             << QStringList{"btnLabSettings", "imgDrukujTest", "imgEdytujTest", "imgUruchomTest",
                                            "imgEksportuj", "imgSprawdzKarty", "imgWyniki", "img4",
                                            "imgKluczDrukuj", "imgExit", "imgPrev"};
    QTest::newRow("properties") << int(TForm1::PropertiesPage)
                                << QStringList{"edtTestTitle", "mmoTestDescription", "se1", "seFontSize",
                                               "cbGradePreset", "cbPercentage", "tblGradeScale",
                                               "btnAddGradeRow", "btnRemoveGradeRow", "imgExit", "imgPrev",
                                               "imgNext"};
    // rb1 stands for all three radio buttons, which form a single Tab stop. The three
    // btnRemoveAnswer buttons follow from the default test's question having three answers.
    QTest::newRow("questions") << int(TForm1::QuestionsPage)
                               << QStringList{"lstQuestions", "mmo1", "rb1", "btnRemoveAnswerA",
                                              "btnRemoveAnswerB", "btnRemoveAnswerC", "btnAddAnswer",
                                              "imgAddQuestion",
                                              "imgDeleteQuestion", "imgImportQuestion", "imgExit",
                                              "imgPrev"};
    QTest::newRow("import") << int(TForm1::ImportPage)
                            << QStringList{"lstImport", "txtImportPreview", "imgWylosuj", "imgAnuluj",
                                           "imgImportuj", "imgExit"};
}

void tst_Keyboard::tabWalksThePage()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);
    goTo(page);

    // The walk starts at the first name of the expected list, so each list must begin with the
    // control that the cycle returns to.
    const QStringList visited = tabCycle(child(order.constFirst().toLatin1().constData()));
    QCOMPARE(visited, order);
    // Whatever the order, no picture button in sight is left out.
    for (const PictureButton* button : m_window->form->findChildren<PictureButton*>()) {
        // Only visible buttons are checked, because the buttons of other pages exist but are
        // hidden.
        if (button->isVisible())
            QVERIFY2(visited.contains(button->objectName()), qPrintable(button->objectName()));
    }
}

void tst_Keyboard::tabWalksTheDialog_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<QStringList>("order");

    // Both dialogs use the names edt1, img2 and img1. Tab reaches ok (img2) before anuluj (img1).
    QTest::newRow("new test's file name") << int(TForm1::StartPage) << QByteArray("img2")
                                          << QStringList{"edt1", "img2", "img1"};
    QTest::newRow("number to draw") << int(TForm1::ImportPage) << QByteArray("imgWylosuj")
                                    << QStringList{"edt1", "img2", "img1"};
}

void tst_Keyboard::tabWalksTheDialog()
{
    QFETCH(int, page);
    QFETCH(QByteArray, opener);
    QFETCH(QStringList, order);
    goTo(page);

    QStringList visited;
    bool shown = false;
    // The walk has to happen inside the callback, while the dialog is shown, and before reject
    // closes it.
    WhenModalShown([&](QDialog* dialog) {
        shown = true;
        // The dialog opens with the focus in its edit, ready for typing.
        if (QApplication::focusWidget() == dialog->findChild<QWidget*>(QStringLiteral("edt1")))
            visited = tabCycle(QApplication::focusWidget());
        // The dialog is rejected in every case, so the click returns and the test can report.
        dialog->reject();
    });
    ClickChild(m_window->form->centralWidget(), opener.constData());
    // Fails when the click opened no modal dialog at all.
    QVERIFY(shown);
    QCOMPARE(visited, order);
}

void tst_Keyboard::keyPressesTheFocusedPictureButton_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pageAfter");

    const int none = Qt::NoModifier;
    QTest::newRow("Otwórz test, Space") << int(TForm1::StartPage) << QByteArray("img1")
                                        << int(Qt::Key_Space) << none << int(TForm1::SummaryPage);
    QTest::newRow("Otwórz test, Enter") << int(TForm1::StartPage) << QByteArray("img1")
                                        << int(Qt::Key_Return) << none << int(TForm1::SummaryPage);
    QTest::newRow("dalej, Space") << int(TForm1::PropertiesPage) << QByteArray("imgNext")
                                  << int(Qt::Key_Space) << none << int(TForm1::QuestionsPage);
    QTest::newRow("dalej, Enter") << int(TForm1::PropertiesPage) << QByteArray("imgNext")
                                  << int(Qt::Key_Return) << none << int(TForm1::QuestionsPage);
    // Keypad Enter is a different key from Return and arrives with KeypadModifier, as real keypad
    // presses do.
    QTest::newRow("dalej, keypad Enter")
        << int(TForm1::PropertiesPage) << QByteArray("imgNext") << int(Qt::Key_Enter)
        << int(Qt::KeypadModifier) << int(TForm1::QuestionsPage);
    QTest::newRow("edytuj test, Enter") << int(TForm1::SummaryPage) << QByteArray("imgEdytujTest")
                                        << int(Qt::Key_Return) << none << int(TForm1::PropertiesPage);
    QTest::newRow("wstecz, Space") << int(TForm1::QuestionsPage) << QByteArray("imgPrev")
                                   << int(Qt::Key_Space) << none << int(TForm1::PropertiesPage);
    // Closing the test from the question page returns to the start page.
    QTest::newRow("zamknij test, Enter") << int(TForm1::QuestionsPage) << QByteArray("imgExit")
                                         << int(Qt::Key_Return) << none << int(TForm1::StartPage);
    // Cancelling the import returns to the question page it was opened from.
    QTest::newRow("anuluj of the import, Space")
        << int(TForm1::ImportPage) << QByteArray("imgAnuluj") << int(Qt::Key_Space) << none
        << int(TForm1::QuestionsPage);
}

void tst_Keyboard::keyPressesTheFocusedPictureButton()
{
    QFETCH(int, page);
    QFETCH(QByteArray, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pageAfter);
    goTo(page);
    // An extra queued answer for rows whose key opens a file prompt, such as img1 on the start
    // page.
    m_window->prompts.openAnswers << m_path;

    QWidget* target = child(button.constData());
    target->setFocus(Qt::TabFocusReason);
    // The focus has to land on the button, or the key would go to some other widget.
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // QTRY_COMPARE polls, so a page change that takes effect after the key event is still seen.
    QTRY_COMPARE(m_window->form->PageIndex(), pageAfter);
}

void tst_Keyboard::focusFrameShowsKeyboardFocusOnly_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("framed");

    // Only the reasons a keyboard user causes are expected to draw the frame; focus handed on by a
    // page change or by window activation must not.
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
    QTest::newRow("handed on by a page change") << int(Qt::OtherFocusReason) << false;
    QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason) << false;
}

void tst_Keyboard::focusFrameShowsKeyboardFocusOnly()
{
    QFETCH(int, reason);
    QFETCH(bool, framed);
    // img1 and img2 are start-page buttons, so they exist right after init.
    QWidget* button = child("img2");
    // Moving the focus off img2 first makes the reference image show it unfocused.
    child("img1")->setFocus(Qt::TabFocusReason);
    // Comparing grabbed images from before and after detects the frame without depending on how it
    // is drawn.
    const QImage unfocused = button->grab().toImage();

    button->setFocus(Qt::FocusReason(reason));
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(button->grab().toImage() != unfocused, framed);
}

void tst_Keyboard::clickLeavesTheFocusWhereItWas()
{
    QWidget* focused = child("img2");
    focused->setFocus(Qt::TabFocusReason);
    // The click on imgOpenFolder is handled, as the single recorded URL shows, but it must not
    // take the focus from img2.
    ClickChild(m_window->form->centralWidget(), "imgOpenFolder");
    QCOMPARE(m_window->prompts.openedUrls.size(), 1);
    QCOMPARE(QApplication::focusWidget(), focused);
}

void tst_Keyboard::assistiveTechnologyPressesAPictureButton()
{
    goTo(TForm1::PropertiesPage);
    // Goes through Qt's accessibility layer, as a screen reader would, instead of calling the
    // widget directly.
    QAccessibleInterface* next = QAccessible::queryAccessibleInterface(child("imgNext"));
    QVERIFY(next);
    QVERIFY(next->actionInterface());
    QVERIFY(next->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
}

void tst_Keyboard::arrowKeysChooseTheCorrectAnswer()
{
    goTo(TForm1::QuestionsPage);
    const TQuestion* question = m_window->form->CurrentQuestion();
    QVERIFY(question);
    // Tab enters the three radio buttons at the checked one, A here.
    QWidget* checked = child("rb1");
    checked->setFocus(Qt::TabFocusReason);

    // Down moves the focus to rb2. The answer scores checked next show that answer B is then the
    // one marked correct with score 1, and A and C are 0.
    QTest::keyClick(checked, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), child("rb2"));
    QCOMPARE(question->GetAnswer(0)->Score, 0);
    QCOMPARE(question->GetAnswer(1)->Score, 1);
    QCOMPARE(question->GetAnswer(2)->Score, 0);
}

void tst_Keyboard::pictureButtonIsNamedByItsCaption_data()
{
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    // Rows are named by owner and button together, because button names repeat across dialogs.
    for (const NamedButton& button : kPictureButtons) {
        QTest::addRow("%s %s", button.owner, button.name)
            << QByteArray(button.owner) << QByteArray(button.name) << QString::fromUtf8(button.caption);
    }
}

void tst_Keyboard::pictureButtonIsNamedByItsCaption()
{
    QFETCH(QByteArray, owner);
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);

    // The dialogs' buttons exist only once makeEveryControl has opened both dialogs.
    makeEveryControl();
    // this-> is needed because the fetched QByteArray named owner hides the member function of the
    // same name.
    auto* button = this->owner(owner.constData())->findChild<PictureButton*>(QLatin1String(name));
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), caption);
    // The & tests only the TabFocus bit, so StrongFocus, which includes it, also passes.
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    // What a screen reader announces.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
}

void tst_Keyboard::everyPictureButtonIsListed()
{
    // The dialogs belong to the main window, so this finds theirs too.
    makeEveryControl();
    // findChildren is recursive, so the buttons of both dialogs under the form are counted as
    // well.
    const QList<PictureButton*> buttons = m_window->form->findChildren<PictureButton*>();
    QCOMPARE(buttons.size(), qsizetype(std::size(kPictureButtons)));
    // Checks every button found, not only those in the table, for a non-empty accessible name.
    for (const PictureButton* button : buttons)
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
