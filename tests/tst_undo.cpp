// Undo and redo through the window: the keys on every page of an open test,
// a step undone on another page than it was made on, and the question it
// touches shown again.

#include "Fixtures.h"
#include "MainWindow.h"
#include "TestSupport.h"

#include "text/Cp1250.h"
#include "ui/FadingNote.h"
#include "ui/Memo.h"
#include "ui/QuestionList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

namespace {

// Three questions "Pytanie nr 1" .. "Pytanie nr 3".
QByteArray ThreeQuestions()
{
    // Drives undo and redo through the main window's keys and buttons, on every page of an open
    // test. openOnQuestionsPage writes a three-question file at m_path, opens it with "img1" and
    // walks through Edit and Next to the questions page. key() sends a combination to whichever
    // widget has focus, so each test sets focus before pressing Ctrl+Z or Ctrl+Y.
    // everyEditUndoesThroughTheWindow takes each edit as a WindowEdit from its data slot. It
    // compares the test's saved lines before the edit, after it, after one undo and after one
    // redo.
    const int start = DefaultTestFile.indexOf("  [PYTANIE]");
    const int end = DefaultTestFile.indexOf("  [PYTANIA_KONIEC]");
    // The span from the question marker up to the end marker: the file's single question with its
    // answers.
    const QByteArray question = DefaultTestFile.mid(start, end - start);
    QByteArray file = DefaultTestFile.left(start) + question;
    for (const char* n : {"2", "3"})
        file += QByteArray(question).replace("Pytanie nr 1", QByteArray("Pytanie nr ") + n);
    // The header's question count goes from 1 to 3 to match the three blocks before the tail is
    // added back.
    return file.replace("[ILE_PYTA\xD1]1", "[ILE_PYTA\xD1]3") + DefaultTestFile.mid(end);
}

} // namespace

using WindowEdit = std::function<void(MainWindow&)>;
// Lets a QTest data column hold std::function values.
Q_DECLARE_METATYPE(WindowEdit)

class tst_Undo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingIsUndoneAndRedone_data();
    void typingIsUndoneAndRedone();
    void deletionComesBackSelected();
    void stepUndoneOnAnotherPage();
    void movingAndDuplicating();
    void closingForgetsTheSteps();
    void everyEditUndoesThroughTheWindow_data();
    void everyEditUndoesThroughTheWindow();

private:
    void openOnQuestionsPage();
    QStringList listed() const;
    QuestionList* list() const { return m_window->child<QuestionList>("lstQuestions"); }
    void key(QKeyCombination combination) const
    {
        // Which widget handles the key depends on the focus, so the same Ctrl+Z can reach a field
        // or the window.
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }

    std::unique_ptr<MainWindow> m_window;
    QString m_path;
};

void tst_Undo::init()
{
    m_window = std::make_unique<MainWindow>();
    // Here the file sits directly in the window's TestsFolder.
    m_path = m_window->form->TestsFolder + QStringLiteral("Próba.test");
}

void tst_Undo::cleanup()
{
    m_window.reset();
}

void tst_Undo::openOnQuestionsPage()
{
    WriteBytes(m_path, ThreeQuestions());
    m_window->prompts.openAnswers << m_path;
    // "img1" opens the file onto the summary, "imgEdytujTest" goes to the properties and "imgNext"
    // to the questions page.
    m_window->click("img1");
    m_window->click("imgEdytujTest");
    m_window->click("imgNext");
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
}

QStringList tst_Undo::listed() const
{
    QStringList texts;
    for (int row = 0; row < list()->count(); ++row)
        texts << list()->model()->index(row, 0).data().toString().trimmed();
    return texts;
}

void tst_Undo::typingIsUndoneAndRedone_data()
{
    QTest::addColumn<QKeyCombination>("redoKey");
    QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::CTRL, Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
}

void tst_Undo::typingIsUndoneAndRedone()
{
    QFETCH(QKeyCombination, redoKey);
    openOnQuestionsPage();
    auto* text = m_window->child<QPlainTextEdit>("mmo1");
    text->setFocus();
    TypeText(text, QStringLiteral(" – żółw"));
    QCOMPARE(listed().first(), QStringLiteral("Pytanie nr 1 – żółw"));

    // Every key of the typing goes in one step.
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(MemoText(text), QStringLiteral("Pytanie nr 1"));
    QCOMPARE(listed().first(), QStringLiteral("Pytanie nr 1"));
    QCOMPARE(m_window->form->CurrentTest()->GetQuestion(0)->Text, std::string("Pytanie nr 1"));
    key(redoKey);
    QCOMPARE(MemoText(text), QStringLiteral("Pytanie nr 1 – żółw"));

    // Saved, then undone: the step back writes the undone text.
    key(QKeyCombination(Qt::CTRL, Qt::Key_S));
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    m_window->click("imgPrev");
    // The file is searched in CP1250, the encoding it is written in.
    QVERIFY(!ReadBytes(m_path).contains(ToCp1250(QStringLiteral("żółw")).c_str()));
}

void tst_Undo::deletionComesBackSelected()
{
    openOnQuestionsPage();
    // A click at the centre of row 1 selects question 2.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(1, 0)).center());
    m_window->click("imgDeleteQuestion");
    // Deleted at once, with no question asked, and the note says how to undo.
    QVERIFY(m_window->prompts.messages.isEmpty());
    QCOMPARE(listed(), (QStringList{"Pytanie nr 1", "Pytanie nr 3"}));
    QCOMPARE(m_window->child<FadingNote>("lblSaveNote")->text(), QStringLiteral("Usunięto pytanie 2 (Ctrl+Z cofa)"));

    list()->setFocus();
    // Row 0 is selected before undoing, so the restored question itself must become current at row
    // 1.
    list()->setCurrentRow(0);
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(listed(), (QStringList{"Pytanie nr 1", "Pytanie nr 2", "Pytanie nr 3"}));
    QCOMPARE(list()->currentRow(), 1);
    QCOMPARE(MemoText(m_window->child<QPlainTextEdit>("mmo1")), QStringLiteral("Pytanie nr 2"));
    // The counter, the list and the text field all switch to the restored question.
    QCOMPARE(m_window->child<QLabel>("jvlbl5")->text(), QStringLiteral("Pytanie 2/3"));
}

void tst_Undo::stepUndoneOnAnotherPage()
{
    openOnQuestionsPage();
    m_window->click("imgPrev");  // to the properties
    auto* title = m_window->child<QLineEdit>("edtTestTitle");
    title->setFocus();
    title->selectAll();
    TypeText(title, QStringLiteral("Ptaki"));
    m_window->click("imgPrev");  // to the summary
    QCOMPARE(m_window->child<QLabel>("lbl2")->text(), QStringLiteral("Ptaki"));

    // Focus leaves the title field, so Ctrl+Z goes to the window's undo.
    m_window->form->setFocus();
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(m_window->child<QLabel>("lbl2")->text(), QStringLiteral("Tytuł testu"));
    QCOMPARE(title->text(), QStringLiteral("Tytuł testu"));
    // Undone after the write, the title differs from the file again.
    m_window->click("imgEdytujTest");
    m_window->click("imgPrev");
    // The file again holds the original title line.
    QVERIFY(ReadBytes(m_path).contains("[TYTU\xA3]Tytu\xB3 testu\r\n"));
}

void tst_Undo::movingAndDuplicating()
{
    openOnQuestionsPage();
    list()->setFocus();
    key(QKeyCombination(Qt::CTRL, Qt::Key_Down));
    QCOMPARE(listed(), (QStringList{"Pytanie nr 2", "Pytanie nr 1", "Pytanie nr 3"}));
    QCOMPARE(list()->currentRow(), 1);
    key(QKeyCombination(Qt::CTRL, Qt::Key_Down));
    // This press makes no step: the four undos below cover down, down, up and duplicate, and they
    // bring back the first order.
    key(QKeyCombination(Qt::CTRL, Qt::Key_Down));  // already last
    QCOMPARE(listed(), (QStringList{"Pytanie nr 2", "Pytanie nr 3", "Pytanie nr 1"}));
    key(QKeyCombination(Qt::CTRL, Qt::Key_Up));
    QCOMPARE(list()->currentRow(), 1);
    // Ctrl+D puts the copy right after the current question and selects it, at row 2.
    key(QKeyCombination(Qt::CTRL, Qt::Key_D));
    QCOMPARE(listed(), (QStringList{"Pytanie nr 2", "Pytanie nr 1", "Pytanie nr 1", "Pytanie nr 3"}));
    QCOMPARE(list()->currentRow(), 2);

    for (int step = 0; step < 4; ++step)
        key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(listed(), (QStringList{"Pytanie nr 1", "Pytanie nr 2", "Pytanie nr 3"}));
    QCOMPARE(list()->currentRow(), 0);
}

void tst_Undo::closingForgetsTheSteps()
{
    openOnQuestionsPage();
    m_window->click("imgAddQuestion");
    // Leaving with the added question writes it. The reopened test has four questions and an empty
    // undo history.
    m_window->click("imgExit");
    QVERIFY(!m_window->form->CurrentTest());
    m_window->prompts.openAnswers << m_path;
    m_window->click("img1");
    m_window->form->setFocus();
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 4);
    // Ctrl+Z after reopening must change nothing and leave the document unmodified.
    QVERIFY(!m_window->form->Document().IsModified());
}

void tst_Undo::everyEditUndoesThroughTheWindow_data()
{
    QTest::addColumn<WindowEdit>("edit");
    const auto typeInto = [](const char* name, const QString& text) {
        // Clicks the named field, focuses it and types, so the text goes into that field and
        // nowhere else.
        return WindowEdit([name, text](MainWindow& window) {
            QWidget* field = window.child(name);
            QTest::mouseClick(field, Qt::LeftButton);
            field->setFocus();
            TypeText(field, text);
        });
    };
    const auto onProperties = [](const WindowEdit& edit) {
        // Goes back to the properties, edits, and returns with Next, so every row ends on the
        // questions page.
        return WindowEdit([edit](MainWindow& window) {
            window.click("imgPrev");
            edit(window);
            window.click("imgNext");
        });
    };
    QTest::newRow("question text") << typeInto("mmo1", QStringLiteral(" – źdźbło"));
    QTest::newRow("answer text") << WindowEdit([](MainWindow& window) {
        // Clicking the label of answer B selects it, so the typing goes into its text.
        window.click("jvlblOdpB");
        TypeText(window.child("mmoOdp"), QStringLiteral("ść"));
    });
    QTest::newRow("correct answer") << WindowEdit([](MainWindow& window) { window.click("rb3"); });
    QTest::newRow("add answer") << WindowEdit([](MainWindow& window) { window.click("btnAddAnswer"); });
    QTest::newRow("remove answer") << WindowEdit([](MainWindow& window) { window.click("btnRemoveAnswerA"); });
    QTest::newRow("add question") << WindowEdit([](MainWindow& window) { window.click("imgAddQuestion"); });
    QTest::newRow("delete question") << WindowEdit([](MainWindow& window) { window.click("imgDeleteQuestion"); });
    QTest::newRow("import") << WindowEdit([](MainWindow& window) {
        const QString source = window.form->TestsFolder + QStringLiteral("Źródło.test");
        WriteBytes(source, ThreeQuestions());
        window.prompts.openAnswers << source;
        window.click("imgImportQuestion");
        QAbstractItemModel* ticks = window.child<QuestionList>("lstImport")->model();
        for (int row = 0; row < 2; ++row)
            ticks->setData(ticks->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        window.click("imgImportuj");
    });
    QTest::newRow("title") << onProperties(typeInto("edtTestTitle", QStringLiteral("ąę")));
    QTest::newRow("description") << onProperties(typeInto("mmoTestDescription", QStringLiteral("Opis")));
    // The next ready-made scale: ranges and "procentowo" in one step.
    QTest::newRow("grade scale") << onProperties([](MainWindow& window) {
        QWidget* presets = window.child("cbGradePreset");
        presets->setFocus();
        QTest::keyClick(presets, Qt::Key_Down);
    });
    QTest::newRow("font size") << onProperties([](MainWindow& window) {
        QWidget* size = window.child("seFontSize");
        size->setFocus();
        QTest::keyClick(size, Qt::Key_Up);
    });
    QTest::newRow("threshold") << onProperties([](MainWindow& window) {
        QWidget* threshold = window.child("se1");
        threshold->setFocus();
        QTest::keyClick(threshold, Qt::Key_Up);
        QTest::keyClick(threshold, Qt::Key_Up);
    });
}

void tst_Undo::everyEditUndoesThroughTheWindow()
{
    QFETCH(WindowEdit, edit);
    openOnQuestionsPage();
    // Serialises the whole current test through SaveToLines, so any change to it shows as a
    // difference.
    const auto lines = [this] {
        TLines held;
        m_window->form->CurrentTest()->SaveToLines(held);
        return held;
    };
    const TLines before = lines();
    edit(*m_window);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    const TLines after = lines();
    // Each edit must really change the test, or the undo check below would prove nothing.
    QVERIFY(after != before);

    // One step back and forth, from the question list.
    list()->setFocus();
    key(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QVERIFY(lines() == before);
    // One undo brings back both the lines and the unmodified state.
    QVERIFY(!m_window->form->Document().IsModified());
    key(QKeyCombination(Qt::CTRL, Qt::Key_Y));
    QVERIFY(lines() == after);
}

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
