// The properties page: title, description and the pass threshold, which
// lives in the first two score ranges of the test.

#include "MainWindow.h"
#include "Fixtures.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "app/TestDocument.h"
#include "model/GradeScale.h"
#include "text/Cp1250.h"
#include "ui/LooseSpinBox.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTableWidget>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The default test with its second range starting at `threshold`.
QByteArray FileWithThreshold(int threshold)
{
    // Both replacements match whole tag lines with their CRLF, so only the default's 59/60
    // boundary changes. For example, threshold 75 writes [ZAKRES_DO]74 and [ZAKRES_OD]75, and 150
    // writes 149 and 150, a pair beyond the limits on purpose. If the default lacks those exact
    // lines, the bytes come back unchanged.
    QByteArray file = DefaultTestFile;
    file.replace("[ZAKRES_DO]59\r\n", "[ZAKRES_DO]" + QByteArray::number(threshold - 1) + "\r\n");
    file.replace("[ZAKRES_OD]60\r\n", "[ZAKRES_OD]" + QByteArray::number(threshold) + "\r\n");
    return file;
}

// The default test with other range lines, no percentages and font size 12.
QByteArray FileWithRanges(const QByteArray& rangeLines)
{
    // Everything from the range-count tag up to the end tag is swapped for `rangeLines`. The end
    // tag itself is kept, so callers pass only the count line and the range blocks.
    QByteArray file = DefaultTestFile;
    const qsizetype from = file.indexOf("[ILE_ZAKRES\xD3W]");
    const qsizetype to = file.indexOf("[ZAKRESY_KONIEC]");
    file.replace(from, to - from, rangeLines);
    // Percentages and font size are set away from the default so a test can check that a later
    // range change leaves these two fields as read.
    file.replace("[PROCENTOWO]TAK", "[PROCENTOWO]NIE");
    file.replace("[ROZMIAR_CZCIONKI]14", "[ROZMIAR_CZCIONKI]12");
    return file;
}

// Each range as "from|to|text", the text as shown.
QStringList RangesOf(const TTest& test)
{
    // The three fields are joined as code-page bytes and converted once, so the descriptions
    // compare as readable QStrings in QCOMPARE.
    QStringList ranges;
    for (const auto& range : test.Ranges)
        ranges << FromCp1250(range->LowerBound + "|" + range->UpperBound + "|" + range->Description);
    return ranges;
}

// The range lines of a test file holding `ranges`.
QByteArray RangeLines(const std::vector<TScoreRange>& ranges)
{
    // Builds the layout the writer is expected to produce, byte for byte: the count line, then one
    // indented block per range with CRLF endings, then the end tag. Callers search a saved file
    // for it with contains(), so any difference in indentation fails the match.
    QByteArray lines = "[ILE_ZAKRES\xD3W]" + QByteArray::number(qsizetype(ranges.size())) + "\r\n";
    for (const TScoreRange& range : ranges)
        lines += "  [ZAKRES]\r\n    [ZAKRES_OD]" + QByteArray::fromStdString(range.LowerBound)
                 + "\r\n    [ZAKRES_DO]" + QByteArray::fromStdString(range.UpperBound)
                 + "\r\n    [OPIS_ZAKRESU]" + QByteArray::fromStdString(range.Description) + "\r\n";
    return lines + "[ZAKRESY_KONIEC]\r\n";
}

// The expected text of the threshold explanation label. For example, Explanation("74", "75")
// equals the literal compared in thresholdWritesTheFirstTwoRanges.
QString Explanation(const char* failed, const char* passed)
{
    return QStringLiteral("0–%1% – test niezaliczony\n%2–100% – test zaliczony")
        .arg(QLatin1String(failed), QLatin1String(passed));
}

} // namespace

// Each test slot gets a fresh MainWindow from init() and loses it in cleanup(). The helpers open
// or create a test and move between pages by clicking named children of the form, and they reach
// the properties controls by object name.
class tst_Properties : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot; QtTest calls it by this name.
    void init();
    void cleanup();

    void controlsSitAtTheirDesignPlaces_data();
    void controlsSitAtTheirDesignPlaces();
    void descriptionTypedOverThreeLinesIsOneLine();
    void shownTestsGainATrailingSpace_data();
    void shownTestsGainATrailingSpace();
    void titleChangeShowsOnPageOneAtOnce();
    void titleLikeTheEditsStartingTextShowsOnPageOne();
    void thresholdWritesTheFirstTwoRanges_data();
    void thresholdWritesTheFirstTwoRanges();
    void closingWhileTypingAThresholdRunsNothingLate_data();
    void closingWhileTypingAThresholdRunsNothingLate();
    void typedOutOfRangeIsCorrectedOnLeaving_data();
    void typedOutOfRangeIsCorrectedOnLeaving();
    void arrowsStayWithinTheLimits_data();
    void arrowsStayWithinTheLimits();
    void nonNumberCountsAsOne();
    void openedThresholdIsBoundedAtOnce_data();
    void openedThresholdIsBoundedAtOnce();
    void correctionNeverReachesAClosedOrReplacedTest_data();
    void correctionNeverReachesAClosedOrReplacedTest();
    void missingRangesAreMadeAtTheFirstChange_data();
    void missingRangesAreMadeAtTheFirstChange();
    void gradeScaleReachesTheFileOnlyWhole_data();
    void gradeScaleReachesTheFileOnlyWhole();
    void rowBeingTypedOutlivesStepsElsewhere_data();
    void rowBeingTypedOutlivesStepsElsewhere();
    void thresholdStillWritesTheFirstTwoRanges();
    void fontSizeReachesTheFile();
    void charactersTheFileCannotHoldAreNamed_data();
    void charactersTheFileCannotHoldAreNamed();
    void lowerPartFitsAt800x600();
    void labelsShareOneFont();
    void editsLightUpUnderThePointer_data();
    void editsLightUpUnderThePointer();

private:
    // Opens a test file through the open command and returns its path. Every test that reads the
    // file back afterwards relies on that path.
    QString openFile(const QString& name, const QByteArray& bytes);
    void newTest();
    void showProperties();
    // Replaces the whole text of a control by typing, with Polish letters;
    // "\n" is the Enter key.
    void retype(QWidget* control, const QString& text);
    // Types `text` over a cell of the grade scale: F2, select all, Enter.
    void retypeCell(int row, int column, const QString& text);
    // Clicks the up or down arrow of se1 with the mouse, so the arrow path is exercised rather
    // than the key path.
    void clickArrow(bool up);

    // Every control lookup goes through the window by object name. The typed accessors below cast
    // without checking, so each name must belong to a control of that type.
    QWidget* child(const char* name) const;
    QLineEdit* title() const { return static_cast<QLineEdit*>(child("edtTestTitle")); }
    QPlainTextEdit* memo() const { return static_cast<QPlainTextEdit*>(child("mmoTestDescription")); }
    LooseSpinBox* se1() const { return static_cast<LooseSpinBox*>(child("se1")); }
    QString explanation() const { return static_cast<QLabel*>(child("jvlbl7"))->text(); }
    // This dereferences the current test, so it is only valid while a test is open.
    QStringList ranges() const { return RangesOf(*m_window->form->CurrentTest()); }

    // Owns the window; destroying it also tears down the form and its temporary folder.
    std::unique_ptr<MainWindow> m_window;
};

void tst_Properties::init()
{
    m_window = std::make_unique<MainWindow>();
    // The tests folder must exist before any file is written into it. A failed mkdir stops the
    // test here.
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Testy")));
    // The trailing slash matters because openFile joins file names to this folder by plain
    // concatenation.
    m_window->form->TestsFolder = m_window->dir.filePath(QStringLiteral("Testy")) + QLatin1Char('/');
}

void tst_Properties::cleanup()
{
    // Destroying the window after each slot means no open test, page or focus carries into the
    // next one.
    m_window.reset();
}

QWidget* tst_Properties::child(const char* name) const
{
    return m_window->child(name);
}

QString tst_Properties::openFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_window->form->TestsFolder + name;
    // The bytes go to disk first. The path is then queued in the window's openAnswers before img1
    // is clicked, so the open command picks up this file.
    WriteBytes(path, bytes);
    m_window->prompts.openAnswers << path;
    ClickChild(m_window->form.get(), "img1");
    // Anything but the summary page means the file was not taken. qFatal ends the whole run,
    // because later steps would act on the wrong page.
    if (m_window->form->PageIndex() != TForm1::SummaryPage)
        qFatal("%s did not open", qPrintable(name));
    return path;
}

void tst_Properties::newTest()
{
    // The handler is registered before the click because the dialog the click shows is modal and
    // would block until answered; the handler clicks img2 inside it.
    WhenModalShown([](QDialog* dialog) { ClickChild(dialog, "img2"); });
    ClickChild(m_window->form.get(), "img2");
    if (m_window->form->PageIndex() != TForm1::PropertiesPage)
        qFatal("no new test");
}

void tst_Properties::showProperties()
{
    // Moving from the summary page to the properties page is one imgNext click. Landing elsewhere
    // aborts the run.
    ClickChild(m_window->form.get(), "imgNext");
    if (m_window->form->PageIndex() != TForm1::PropertiesPage)
        qFatal("not on the properties page");
}

void tst_Properties::retype(QWidget* control, const QString& text)
{
    // Ctrl+A then Backspace empties the control first, so the typed text replaces its contents
    // rather than being added to them.
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(control, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void tst_Properties::retypeCell(int row, int column, const QString& text)
{
    // F2 opens the cell's editor, which then holds the focus. The QPointer becomes null once the
    // delegate destroys that editor.
    auto* table = static_cast<QTableWidget*>(child("tblGradeScale"));
    table->setFocus();
    table->setCurrentCell(row, column);
    QTest::keyClick(table, Qt::Key_F2);
    const QPointer<QWidget> editor = QApplication::focusWidget();
    // The focus must have moved to a separate editor; otherwise the keys below would reach the
    // table itself.
    QVERIFY(editor && editor != table);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the key has been handled.
    QTRY_VERIFY(!editor);
    // Checks that the commit stored exactly the typed text in the cell.
    QCOMPARE(table->item(row, column)->text(), text);
}

void tst_Properties::clickArrow(bool up)
{
    // Where the style draws the arrow, as the spin edit paints itself.
    QStyleOptionSpinBox option;
    // The option is filled with every sub-control and arrow buttons, so the style computes the
    // same arrow rectangle it paints.
    option.initFrom(se1());
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                         | QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.frame = true;
    const QRect arrow = se1()->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, se1());
    // An empty rectangle means the style shows no such arrow. Stopping here keeps the click from
    // landing somewhere else in the control.
    QVERIFY(!arrow.isEmpty());
    QTest::mouseClick(se1(), Qt::LeftButton, {}, arrow.center());
}

void tst_Properties::controlsSitAtTheirDesignPlaces_data()
{
    // A zero size in `design` means only the position is checked, which suits labels that size
    // themselves to their text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("stretches");

    // Rows with `stretches` true, the title and description, are checked against the page's right
    // edge instead of their width.
    QTest::newRow("jvlbl2") << "jvlbl2" << QRect(16, 16, 0, 0) << false;
    QTest::newRow("edtTestTitle") << "edtTestTitle" << QRect(16, 48, 857, 28) << true;
    QTest::newRow("jvlbl3") << "jvlbl3" << QRect(16, 96, 0, 0) << false;
    QTest::newRow("mmoTestDescription") << "mmoTestDescription" << QRect(16, 120, 857, 145) << true;
    QTest::newRow("jvlbl6") << "jvlbl6" << QRect(16, 288, 0, 0) << false;
    QTest::newRow("se1") << "se1" << QRect(412, 285, 57, 32) << false;
    QTest::newRow("jvlbl7") << "jvlbl7" << QRect(16, 312, 0, 0) << false;
}

void tst_Properties::controlsSitAtTheirDesignPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(bool, stretches);

    newTest();
    const QWidget* control = child(name.toLatin1().constData());
    const QWidget* page = control->parentWidget();
    // The page is the design's 892 pixels wide or wider; a stretching
    // control keeps its distance to the right edge.
    const int rightGap = 892 - (design.x() + design.width());
    const auto check = [&] {
        QCOMPARE(control->pos(), design.topLeft());
        if (stretches)
            QCOMPARE(page->width() - (control->x() + control->width()), rightGap);
        else if (!design.size().isNull())
            QCOMPARE(control->size(), design.size());
        // Stretching controls still keep their design height; only their width follows the page.
        if (!design.size().isNull())
            QCOMPARE(control->height(), design.height());
    };
    check();
    // Grows the window by 100 by 50 and waits until the page width equals the form width minus 8,
    // so the layout has settled before the second check.
    m_window->form->resize(m_window->form->width() + 100, m_window->form->height() + 50);
    QTRY_COMPARE(page->width(), m_window->form->width() - 8);
    check();
}

void tst_Properties::descriptionTypedOverThreeLinesIsOneLine()
{
    newTest();
    // The "\n" characters become Enter presses, so the memo receives three real lines.
    retype(memo(), QStringLiteral("Sprawdzian z działu\nUłamki\nzwykłe"));

    QCOMPARE(memo()->toPlainText(), QStringLiteral("Sprawdzian z działu\nUłamki\nzwykłe"));
    // The memo keeps its line breaks, while the stored Description joins the lines with single
    // spaces.
    QCOMPARE(m_window->form->CurrentTest()->Description, std::string("Sprawdzian z dzia\xB3u U\xB3" "amki zwyk\xB3" "e"));
    // The one line reaches the file on the next step back.
    ClickChild(m_window->form.get(), "imgPrev");
    // Leaving the page writes the file. The [OPIS] value must be one CRLF-terminated line, with no
    // break splitting it.
    QVERIFY(ReadBytes(m_window->form->CurrentTestPath()).contains("[OPIS]Sprawdzian z dzia\xB3u U\xB3" "amki zwyk\xB3" "e\r\n"));
}

void tst_Properties::shownTestsGainATrailingSpace_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("memoText");
    QTest::addColumn<QByteArray>("description");

    // Opened row: the memo shows the read description plus a line break, and Description gains a
    // trailing space.
    QTest::newRow("opened") << true << QStringLiteral("Opis próbny\n") << QByteArray("Opis pr\xF3" "bny ");
    // New row: the empty description shows as a lone line break and is stored as a single space.
    QTest::newRow("new") << false << QStringLiteral("\n") << QByteArray(" ");
}

void tst_Properties::shownTestsGainATrailingSpace()
{
    QFETCH(bool, opened);
    QFETCH(QString, memoText);
    QFETCH(QByteArray, description);

    if (opened) {
        QByteArray file = DefaultTestFile;
        // Only the empty [OPIS] line of the default changes, giving the opened test a description
        // to show.
        file.replace("[OPIS]\r\n", "[OPIS]Opis pr\xF3" "bny\r\n");
        openFile(QStringLiteral("Opisany.test"), file);
    } else {
        newTest();
    }
    // The memo holds the description and a line break, stored as a space.
    QCOMPARE(memo()->toPlainText(), memoText);
    QCOMPARE(QByteArray::fromStdString(m_window->form->CurrentTest()->Description), description);
    // Both rows expect this title: the opened file keeps the default's title, and the test asserts
    // the same text for a new test.
    QCOMPARE(title()->text(), QStringLiteral("Tytuł testu"));
}

void tst_Properties::titleChangeShowsOnPageOneAtOnce()
{
    openFile(QStringLiteral("Tytuł.test"), DefaultTestFile);
    showProperties();
    // Typing alone must carry the title into the test and onto page one, with no page change in
    // between.
    retype(title(), QStringLiteral("Żywienie – sprawdzian"));

    // The title is stored in the file's code page.
    QCOMPARE(m_window->form->CurrentTest()->Title, std::string("\xAFywienie \x96 sprawdzian"));
    QCOMPARE(static_cast<QLabel*>(child("lbl2"))->text(), QStringLiteral("Żywienie – sprawdzian"));
}

void tst_Properties::titleLikeTheEditsStartingTextShowsOnPageOne()
{
    // The edit starts out holding "Nowy test", so putting the title runs no
    // change; the summary must show it all the same.
    QByteArray file = DefaultTestFile;
    file.replace("[TYTU\xA3]Tytu\xB3 testu", "[TYTU\xA3]Nowy test");
    openFile(QStringLiteral("Pierwszy.test"), file);

    // Both the edit and the page-one label lbl2 must hold the read title, even though no change
    // notification ran.
    QCOMPARE(title()->text(), QStringLiteral("Nowy test"));
    QCOMPARE(static_cast<QLabel*>(child("lbl2"))->text(), QStringLiteral("Nowy test"));
}

void tst_Properties::thresholdWritesTheFirstTwoRanges_data()
{
    QTest::addColumn<QString>("how");
    // Four ways of reaching 75 that must all leave the same state.
    QTest::newRow("typed") << "typed";
    QTest::newRow("arrow key") << "arrow key";
    QTest::newRow("arrow clicked") << "arrow clicked";
    QTest::newRow("put by the program") << "put";
}

void tst_Properties::thresholdWritesTheFirstTwoRanges()
{
    QFETCH(QString, how);

    openFile(QStringLiteral("Próg.test"), DefaultTestFile);
    showProperties();
    if (how == QLatin1String("typed")) {
        retype(se1(), QStringLiteral("75"));
    } else if (how == QLatin1String("arrow key")) {
        // Typing 74 and pressing Up once gives 75.
        retype(se1(), QStringLiteral("74"));
        QTest::keyClick(se1(), Qt::Key_Up);
    } else if (how == QLatin1String("arrow clicked")) {
        retype(se1(), QStringLiteral("74"));
        clickArrow(true);
    } else {
        // The program sets the value itself, with no keyboard or mouse involved.
        m_window->form->ShowThreshold(75, true);
    }

    // Every way ends with the same text, explanation and two ranges: 75 makes the first range end
    // at 74 and the second start at 75. The range count is 2.
    QCOMPARE(se1()->text(), QStringLiteral("75"));
    QCOMPARE(explanation(), QStringLiteral("0–74% – test niezaliczony\n75–100% – test zaliczony"));
    QCOMPARE(ranges(), (QStringList{"0|74|Test niezaliczony", "75|100|Test zaliczony"}));
    QCOMPARE(m_window->form->CurrentTest()->RangeCount, 2);
}

void tst_Properties::typedOutOfRangeIsCorrectedOnLeaving_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("focus to the title") << "focus";
    QTest::newRow("wstecz") << "wstecz";
    QTest::newRow("dalej") << "dalej";
    // Text put in while another window is active (as an accessibility tool
    // may do): no focus event ever comes, yet leaving the page corrects it.
    QTest::newRow("wstecz in an inactive window") << "inactive";
}

void tst_Properties::typedOutOfRangeIsCorrectedOnLeaving()
{
    QFETCH(QString, leave);

    openFile(QStringLiteral("Za dużo.test"), DefaultTestFile);
    showProperties();
    // The extra window is shown only for the inactive row. It takes activation so that se1 never
    // receives focus events.
    QWidget other;
    if (leave == QLatin1String("inactive")) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    // A value above 100 is applied as typed at first: 150 gives ranges 0–149 and 150–100, even
    // though that second range is inverted.
    retype(se1(), QStringLiteral("150"));
    // Applied as typed.
    QCOMPARE(explanation(), Explanation("149", "150"));
    QCOMPARE(ranges(), (QStringList{"0|149|Test niezaliczony", "150|100|Test zaliczony"}));

    if (leave == QLatin1String("focus")) {
        title()->setFocus();
    } else if (leave == QLatin1String("inactive")) {
        // The handler runs directly rather than through a click, so no focus change comes with
        // leaving the page.
        m_window->form->imgPrevClick();
    } else {
        ClickChild(m_window->form.get(), leave == QLatin1String("wstecz") ? "imgPrev" : "imgNext");
    }

    // Every way of leaving takes the focus out of se1 and brings the value down to 100. That makes
    // the ranges 0–99 and 100–100.
    QVERIFY(!se1()->hasFocus());
    QCOMPARE(se1()->text(), QStringLiteral("100"));
    QCOMPARE(explanation(), Explanation("99", "100"));
    QCOMPARE(ranges(), (QStringList{"0|99|Test niezaliczony", "100|100|Test zaliczony"}));
}

void tst_Properties::arrowsStayWithinTheLimits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("expected");

    // At 1, down presses cannot go lower, so the first range stays 0–0 and the second 1–100.
    QTest::newRow("down at 1") << 1 << false
                               << QStringList{"0|0|Test niezaliczony", "1|100|Test zaliczony"};
    // At 100, up presses cannot go higher, so the ranges stay 0–99 and 100–100.
    QTest::newRow("up at 100") << 100 << true
                               << QStringList{"0|99|Test niezaliczony", "100|100|Test zaliczony"};
}

void tst_Properties::arrowsStayWithinTheLimits()
{
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(QStringList, expected);

    openFile(QStringLiteral("Granice.test"), DefaultTestFile);
    showProperties();
    retype(se1(), QString::number(start));
    // Each round tries the mouse arrow and then the arrow key, so both paths are pressed against
    // the limit three times.
    for (int i = 0; i < 3; ++i) {
        clickArrow(up);
        QTest::keyClick(se1(), up ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(se1()->text(), QString::number(start));
    QCOMPARE(ranges(), expected);
}

void tst_Properties::nonNumberCountsAsOne()
{
    openFile(QStringLiteral("Minus.test"), DefaultTestFile);
    showProperties();
    // A lone "-" is not a number; it stays shown as typed but is applied as 1, giving ranges 0–0
    // and 1–100.
    retype(se1(), QStringLiteral("-"));

    QCOMPARE(se1()->text(), QStringLiteral("-"));
    QCOMPARE(explanation(), Explanation("0", "1"));
    QCOMPARE(ranges(), (QStringList{"0|0|Test niezaliczony", "1|100|Test zaliczony"}));
    // Leaving the control replaces the text with 1. The ranges already match it, so they stay
    // unchanged.
    title()->setFocus();
    QCOMPARE(se1()->text(), QStringLiteral("1"));
    QCOMPARE(ranges(), (QStringList{"0|0|Test niezaliczony", "1|100|Test zaliczony"}));
}

void tst_Properties::openedThresholdIsBoundedAtOnce_data()
{
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<QStringList>("expected");

    // se1 shows 51 from the first test, so putting the bounded 100 is a change. The change
    // rewrites the ranges to 0–99 and 100–100.
    QTest::newRow("another number shown") << 51
                                          << QStringList{"0|99|Test niezaliczony", "100|100|Test zaliczony"};
    // Putting the number already shown runs nothing: the ranges stay as read.
    QTest::newRow("100 already shown") << 100
                                       << QStringList{"0|149|Test niezaliczony", "150|100|Test zaliczony"};
}

void tst_Properties::openedThresholdIsBoundedAtOnce()
{
    QFETCH(int, shownBefore);
    QFETCH(QStringList, expected);

    // The number shown is that of the test opened before.
    openFile(QStringLiteral("Przedtem.test"), FileWithThreshold(shownBefore));
    // Closing the first test before opening the second means se1 still holds the first test's
    // value when the file with 150 is read.
    ClickChild(m_window->form.get(), "imgExit");
    openFile(QStringLiteral("Sto pięćdziesiąt.test"), FileWithThreshold(150));

    // In both rows the opened 150 is shown bounded to 100 straight away.
    QCOMPARE(se1()->text(), QStringLiteral("100"));
    QCOMPARE(explanation(), Explanation("99", "100"));
    QCOMPARE(ranges(), expected);
}

void tst_Properties::correctionNeverReachesAClosedOrReplacedTest_data()
{
    QTest::addColumn<QStringList>("leave");
    QTest::addColumn<QByteArray>("writtenUpper");
    QTest::addColumn<QByteArray>("writtenLower");
    QTest::addColumn<bool>("thenNew");

    // "zamknij test" writes the test as typed and closes it before the
    // hidden control gives up the focus.
    QTest::newRow("zamknij test, then open") << QStringList{"imgExit"} << QByteArray("149")
                                             << QByteArray("150") << false;
    QTest::newRow("zamknij test, then new") << QStringList{"imgExit"} << QByteArray("149")
                                            << QByteArray("150") << true;
    // The first "wstecz" writes it as typed; the correction reaches the test
    // still open on page 1, and the second "wstecz" writes that.
    QTest::newRow("wstecz twice, then open") << QStringList{"imgPrev", "imgPrev"} << QByteArray("99")
                                             << QByteArray("100") << false;
}

void tst_Properties::correctionNeverReachesAClosedOrReplacedTest()
{
    QFETCH(QStringList, leave);
    QFETCH(QByteArray, writtenUpper);
    QFETCH(QByteArray, writtenLower);
    QFETCH(bool, thenNew);

    const QString first = openFile(QStringLiteral("Pierwszy.test"), DefaultTestFile);
    showProperties();
    retype(se1(), QStringLiteral("150"));
    // The focus must still be in se1 here, so the focus-out, and with it the correction, happens
    // only once the page is hidden.
    QVERIFY(se1()->hasFocus());
    // The commands run as from the keyboard, so the focus stays in the
    // control until its page is hidden.
    for (const QString& button : leave) {
        // The handlers run directly, like keyboard commands, so no click moves the focus first.
        if (button == QLatin1String("imgExit"))
            m_window->form->imgExitClick();
        else
            m_window->form->imgPrevClick();
    }
    // Both ways of leaving end on the start page with no test open. The first file then holds
    // either the typed values or the corrected 99 and 100, as the row says.
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::StartPage));
    QVERIFY(!m_window->form->CurrentTest());
    const QByteArray written = ReadBytes(first);
    QVERIFY(written.contains("[ZAKRES_DO]" + writtenUpper + "\r\n"));
    QVERIFY(written.contains("[ZAKRES_OD]" + writtenLower + "\r\n"));

    // The next test keeps its own threshold, however the focus moves.
    QStringList expected;
    // A new test starts from the default boundary 60; an opened one reads its own 30. Either way
    // the expected ranges follow that test's own threshold.
    if (thenNew) {
        newTest();
        expected = QStringList{"0|59|Test niezaliczony", "60|100|Test zaliczony"};
    } else {
        openFile(QStringLiteral("Drugi.test"), FileWithThreshold(30));
        showProperties();
        expected = QStringList{"0|29|Test niezaliczony", "30|100|Test zaliczony"};
    }
    // Moving the focus into and out of se1 gives any late correction a chance to run. It must
    // neither change this test nor write the first one.
    se1()->setFocus();
    title()->setFocus();
    ClickChild(m_window->form.get(), "imgPrev");
    QCOMPARE(ranges(), expected);
    // The first file must be byte for byte what was written when it was closed.
    QCOMPARE(ReadBytes(first), written);
}

void tst_Properties::missingRangesAreMadeAtTheFirstChange_data()
{
    QTest::addColumn<QByteArray>("rangeLines");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QStringList>("changed");

    // A test with no ranges reads as an empty list. Setting 70 then creates both ranges with the
    // default descriptions.
    QTest::newRow("no ranges") << QByteArray("[ILE_ZAKRES\xD3W]0\r\n") << QStringList()
                               << QStringList{"0|69|Test niezaliczony", "70|100|Test zaliczony"};
    // With one range, 5–40, the change keeps its lower bound and description and moves its upper
    // bound to 69. A second range, 70–100, is added.
    QTest::newRow("one range") << QByteArray("[ILE_ZAKRES\xD3W]1\r\n  [ZAKRES]\r\n    [ZAKRES_OD]5\r\n"
                                             "    [ZAKRES_DO]40\r\n    [OPIS_ZAKRESU]S\xB3" "abo\r\n")
                               << QStringList{"5|40|Słabo"}
                               << QStringList{"5|69|Słabo", "70|100|Test zaliczony"};
}

void tst_Properties::missingRangesAreMadeAtTheFirstChange()
{
    QFETCH(QByteArray, rangeLines);
    QFETCH(QStringList, read);
    QFETCH(QStringList, changed);

    openFile(QStringLiteral("Zakresy.test"), FileWithRanges(rangeLines));
    // Opening shows a threshold but leaves the ranges as read.
    QCOMPARE(ranges(), read);
    // The stored count matches what was read, so opening alone adds no ranges.
    QCOMPARE(m_window->form->CurrentTest()->RangeCount, int(read.size()));

    showProperties();
    retype(se1(), QStringLiteral("70"));
    QCOMPARE(ranges(), changed);
    // After the change there are exactly two ranges. The percentage and font size set by
    // FileWithRanges survive, so only the ranges were rewritten.
    QCOMPARE(m_window->form->CurrentTest()->RangeCount, 2);
    QCOMPARE(m_window->form->CurrentTest()->Percentage, false);
    QCOMPARE(m_window->form->CurrentTest()->FontSize, 12);
    QCOMPARE(explanation(), Explanation("69", "70"));
}

void tst_Properties::gradeScaleReachesTheFileOnlyWhole_data()
{
    QTest::addColumn<QString>("action");  // "next preset" or "gap"
    QTest::addColumn<bool>("written");

    QTest::newRow("ready-made scale") << QStringLiteral("next preset") << true;
    QTest::newRow("rows with a gap") << QStringLiteral("gap") << false;
}

void tst_Properties::gradeScaleReachesTheFileOnlyWhole()
{
    QFETCH(QString, action);
    QFETCH(bool, written);

    const QString path = openFile(QStringLiteral("Skala.test"), DefaultTestFile);
    showProperties();
    auto* table = static_cast<QTableWidget*>(child("tblGradeScale"));
    const QLabel* problems = static_cast<QLabel*>(child("lblGradeScaleProblems"));
    // The table starts with one row per range of the test.
    QCOMPARE(table->rowCount(), 2);  // the test's two ranges
    if (action == QLatin1String("next preset")) {
        child("cbGradePreset")->setFocus();
        // One Down press in the preset combo selects the next preset. The later check expects
        // GradePresets()[1] to be that preset.
        QTest::keyClick(child("cbGradePreset"), Qt::Key_Down);
    } else {
        // The second band starting at 70 leaves 60 to 69 without a grade.
        retypeCell(1, 0, QStringLiteral("70"));
    }
    // The problems label is empty exactly when the scale is whole. Only a whole scale marks the
    // document modified.
    QCOMPARE(problems->text().isEmpty(), written);
    QCOMPARE(m_window->form->Document().IsModified(), written);

    // Leaving the page saves. A gap must leave the file byte-identical to the default written by
    // openFile.
    ClickChild(m_window->form.get(), "imgPrev");
    const QByteArray file = ReadBytes(path);
    if (written)
        QVERIFY(file.contains(RangeLines(GradePresets()[1].Ranges)));
    else
        QCOMPARE(file, DefaultTestFile);
}

void tst_Properties::rowBeingTypedOutlivesStepsElsewhere_data()
{
    QTest::addColumn<QString>("step");

    QTest::newRow("a question typed into") << QStringLiteral("type");
    QTest::newRow("a question added") << QStringLiteral("add");
    QTest::newRow("a question's step undone") << QStringLiteral("undo");
}

void tst_Properties::rowBeingTypedOutlivesStepsElsewhere()
{
    QFETCH(QString, step);

    openFile(QStringLiteral("Skala.test"), DefaultTestFile);
    TestDocument& document = m_window->form->Document();
    // For the undo row, a question edit is made first so the undo stack has a step to take back
    // later.
    if (step == QLatin1String("undo"))
        document.SetQuestionText(0, "Inne pytanie");
    showProperties();
    auto* table = static_cast<QTableWidget*>(child("tblGradeScale"));
    const QLabel* problems = static_cast<QLabel*>(child("lblGradeScaleProblems"));
    // A third band, 101–100 % so far: not yet a scale, so not in the test.
    ClickChild(m_window->form.get(), "btnAddGradeRow");
    retypeCell(2, 2, QStringLiteral("Wzorowo"));
    QVERIFY(!problems->text().isEmpty());
    const QStringList written = ranges();
    QCOMPARE(written.size(), 2);

    // Each row changes the document somewhere other than the grade scale: a question text, a new
    // question, or an undo.
    if (step == QLatin1String("type"))
        document.SetQuestionText(0, "Inne pytanie");
    else if (step == QLatin1String("add"))
        document.AppendQuestion();
    else
        document.UndoStack()->undo();

    // The half-typed third row must survive that change unchanged, with its text, its problem note
    // and the test's ranges all intact.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(2, 2)->text(), QStringLiteral("Wzorowo"));
    QVERIFY(!problems->text().isEmpty());
    QCOMPARE(ranges(), written);
}

void tst_Properties::thresholdStillWritesTheFirstTwoRanges()
{
    const QString path = openFile(QStringLiteral("Skala.test"), DefaultTestFile);
    showProperties();
    // Picks the next preset, as in gradeScaleReachesTheFileOnlyWhole, so the test holds more than
    // two ranges before the threshold changes.
    child("cbGradePreset")->setFocus();
    QTest::keyClick(child("cbGradePreset"), Qt::Key_Down);
    std::vector<TScoreRange> expected = GradePresets()[1].Ranges;
    QCOMPARE(ranges().size(), qsizetype(expected.size()));

    // Typing 75 moves only the boundary between the first two bands: the first ends at 74 and the
    // second starts at 75.
    retype(se1(), QStringLiteral("75"));
    expected[0].UpperBound = "74";
    expected[1].LowerBound = "75";
    // The table follows, and the other bands stay as the scale set them.
    QCOMPARE(static_cast<QTableWidget*>(child("tblGradeScale"))->item(1, 0)->text(), QStringLiteral("75"));
    ClickChild(m_window->form.get(), "imgPrev");
    // The saved file holds the preset's bands with just those two bounds changed.
    QVERIFY(ReadBytes(path).contains(RangeLines(expected)));
}

void tst_Properties::fontSizeReachesTheFile()
{
    const QString path = openFile(QStringLiteral("Czcionka.test"), DefaultTestFile);
    showProperties();
    QWidget* size = child("seFontSize");
    // The font size control must have this accessible name.
    QCOMPARE(size->accessibleName(), QStringLiteral("Rozmiar czcionki w teście"));
    // The default file gives font size 14.
    QCOMPARE(static_cast<QAbstractSpinBox*>(size)->text(), QStringLiteral("14"));
    size->setFocus();
    QTest::keyClick(size, Qt::Key_Up);
    QTest::keyClick(size, Qt::Key_Up);
    // Two Up presses give 16, so each press adds one.
    QCOMPARE(m_window->form->CurrentTest()->FontSize, 16);
    // The largest size there is stops the arrows.
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(size, Qt::Key_Up);
    QCOMPARE(m_window->form->CurrentTest()->FontSize, 48);
    ClickChild(m_window->form.get(), "imgPrev");
    // The CRLF on both sides keeps a longer number that ends in 48 from matching.
    QVERIFY(ReadBytes(path).contains("\r\n[ROZMIAR_CZCIONKI]48\r\n"));
}

void tst_Properties::charactersTheFileCannotHoldAreNamed_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("heading");
    QTest::addColumn<QByteArray>("warning");

    // Each row names an edit, the heading label above it, and the label that warns about
    // characters the file cannot store.
    QTest::newRow("title") << QByteArray("edtTestTitle") << QByteArray("jvlbl2") << QByteArray("lblTitleCharset");
    QTest::newRow("description") << QByteArray("mmoTestDescription") << QByteArray("jvlbl3")
                                 << QByteArray("lblDescriptionCharset");
}

void tst_Properties::charactersTheFileCannotHoldAreNamed()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, heading);
    QFETCH(QByteArray, warning);

    openFile(QStringLiteral("Znaki.test"), DefaultTestFile);
    showProperties();
    QWidget* edit = child(field.constData());
    const QLabel* note = static_cast<QLabel*>(child(warning.constData()));
    // Polish letters can be stored, so the warning stays hidden.
    retype(edit, QStringLiteral("Zażółć"));
    QVERIFY(!note->isVisible());
    // The snowman cannot be stored; the warning appears and names it.
    retype(edit, QStringLiteral("Bałwan ☃"));
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("☃")));
    // Beside the field's heading, whole on the page and clear of both.
    QVERIFY(note->parentWidget()->rect().contains(note->geometry()));
    QVERIFY(!note->geometry().intersects(edit->geometry()));
    QVERIFY(!note->geometry().intersects(child(heading.constData())->geometry()));
    // Removing the character hides the warning again.
    retype(edit, QStringLiteral("Bałwan"));
    QVERIFY(!note->isVisible());
}

void tst_Properties::lowerPartFitsAt800x600()
{
    openFile(QStringLiteral("Okno.test"), DefaultTestFile);
    showProperties();
    // The window is shrunk to 800 by 600, and the test waits until it has taken that size.
    m_window->form->resize(800, 600);
    QTRY_COMPARE(m_window->form->size(), QSize(800, 600));
    auto* more = static_cast<QScrollArea*>(child("scrPropertiesMore"));
    const QWidget* page = more->parentWidget();
    // The scroll area must fit on the page below the threshold controls and stay at least 100
    // pixels high.
    QVERIFY(page->rect().contains(more->geometry()));
    QVERIFY(!more->geometry().intersects(child("jvlbl7")->geometry()));
    QVERIFY(!more->geometry().intersects(se1()->geometry()));
    QVERIFY(more->height() >= 100);
    // Every control of the grade scale can be scrolled into sight.
    for (const char* name : {"seFontSize", "cbGradePreset", "tblGradeScale", "btnRemoveGradeRow"}) {
        QWidget* control = child(name);
        // Zero margins scroll the control just into view. Its top-left corner is then mapped into
        // the viewport for the checks below.
        more->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(more->viewport(), QPoint(0, 0)), control->size());
        QVERIFY2(more->viewport()->rect().contains(shown.topLeft()), name);
        // The bottom must be visible too, unless the control is taller than the whole scroll area.
        QVERIFY2(shown.bottom() <= more->viewport()->rect().bottom() || control->height() > more->height(), name);
    }
}

void tst_Properties::labelsShareOneFont()
{
    openFile(QStringLiteral("Etykiety.test"), DefaultTestFile);
    showProperties();
    // Every listed label must match the title heading's family, pixel size and boldness.
    const QFont title = child("jvlbl2")->font();
    for (const char* name : {"jvlbl3", "jvlbl6", "lblFontSize", "lblGradePreset"}) {
        const QFont font = child(name)->font();
        QVERIFY2(font.family() == title.family() && font.pixelSize() == title.pixelSize()
                     && font.bold() == title.bold(),
                 name);
    }
}

void tst_Properties::editsLightUpUnderThePointer_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("title") << "edtTestTitle";
    QTest::newRow("description") << "mmoTestDescription";
}

void tst_Properties::editsLightUpUnderThePointer()
{
    QFETCH(QString, name);

    newTest();
    QWidget* edit = child(name.toLatin1().constData());
    // A spot clear of the text and the border.
    const QPoint spot(edit->width() - 20, edit->height() / 2);
    // grab() renders the edit as it currently looks, so the sampled colour reflects the hover
    // state.
    const auto background = [edit, spot] { return edit->grab().toImage().pixelColor(spot); };
    QCOMPARE(background(), QColor(Qt::white));

    // The enter and leave events are sent directly, so no real pointer is needed to switch the
    // highlight on and off.
    QEnterEvent enter(spot, edit->mapTo(m_window->form.get(), spot), edit->mapToGlobal(spot));
    QApplication::sendEvent(edit, &enter);
    // Under the pointer, the background turns from white to (255, 251, 240).
    QCOMPARE(background(), QColor(255, 251, 240));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(edit, &leave);
    QCOMPARE(background(), QColor(Qt::white));
}

void tst_Properties::closingWhileTypingAThresholdRunsNothingLate_data()
{
    QTest::addColumn<QString>("typed");

    // The rows cover a value within the limits, one above them, and text that is not yet a number.
    QTest::newRow("within the limits") << QStringLiteral("75");
    QTest::newRow("above them") << QStringLiteral("150");
    QTest::newRow("no number yet") << QStringLiteral("-");
}

void tst_Properties::closingWhileTypingAThresholdRunsNothingLate()
{
    QFETCH(QString, typed);

    newTest();
    // The name dialog had the focus; the window takes it back.
    m_window->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window->form.get()));
    retype(se1(), typed);
    // The typed value stays in se1 with the focus still there, so the correction on leaving has
    // not run yet.
    QTRY_VERIFY(se1()->hasFocus());
    const QString path = m_window->form->CurrentTestPath();
    // Records the file as it stands before the window goes.
    const QByteArray written = ReadBytes(path);
    // The window goes while the typed value has not been brought within the
    // limits: the focus-out on the way must find no handler that reaches
    // the test, which is gone by then.
    m_window->form.reset();
    QCOMPARE(ReadBytes(path), written);
}

// Creates the application object and runs every private slot, calling init() before and cleanup()
// after each one.
QTEST_MAIN(tst_Properties)
#include "tst_properties.moc"
