// The document of the open test: each kind of edit makes the test modified,
// announces exactly its own change and is one step that undoes and redoes
// exactly; saving clears the modified state.

#include "FakePrompts.h"

#include "app/TestDocument.h"
#include "app/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using Edit = std::function<void(TestDocument&)>;
// Registers the std::function alias with Qt's meta-type system, which QTest::addColumn and QFETCH
// need in order to carry one edit lambda per data row.
Q_DECLARE_METATYPE(Edit)

namespace {

// Builds the test every case opens: the defaults' question, whose text is "Pytanie nr 1", then
// questions texted Q2 and Q3. Rows 0 to 2 therefore exist, and the next appended question is
// numbered 4.
std::unique_ptr<TTest> ThreeQuestions()
{
    auto test = NewTestWithDefaults();
    test->AddQuestion()->Text = "Q2";
    test->AddQuestion()->Text = "Q3";
    return test;
}

// The test as its file would hold it.
TLines Lines(const TestDocument& document)
{
    // Compares states through the lines the file would hold rather than field by field, so any
    // difference that would reach the file shows up.
    TLines lines;
    document.CurrentTest()->SaveToLines(lines);
    return lines;
}

// The signals that say what changed.
const char* const kChangeSignals[] = {"titleChanged", "descriptionChanged", "rangesChanged",
                                      "fontSizeChanged", "questionChanged", "questionsInserted",
                                      "questionsRemoved", "questionsReordered"};

} // namespace

// QTest runs each private slot as a test function, and init runs before each one. Every case
// builds its own TestDocument, so no document state carries over between cases.
class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachEditIsOneAnnouncedStep_data();
    void eachEditIsOneAnnouncedStep();
    void typingInOneTextMergesIntoOneStep();
    void noChangeMakesNoStep();
    void savingClearsModifiedAndWritesOnlyWhenModified();
    void closingForgetsTheSteps();

private:
    // Created once for the test object and removed with it. Every case writes its file to the same
    // path in this directory, replacing the previous case's file.
    QTemporaryDir m_dir;
    QString m_path;
    // Nothing here passes it on; the saving case expects its messages list to stay empty after two
    // saves.
    FakePrompts m_prompts;
    // Opens three questions from a file just written, unmodified.
    void open(TestDocument& document);
};

void tst_Document::init()
{
    // A file name with a non-ASCII letter, so opening, writing and reading back must all handle
    // such a path.
    m_path = m_dir.filePath(QStringLiteral("Próba.test"));
}

// Writes the test to disk before opening it, so the document starts unmodified and its record
// holds the stamp of a file that exists at m_path.
void tst_Document::open(TestDocument& document)
{
    auto test = ThreeQuestions();
    TestFileRecord record;
    record.Stamp = WriteTestFile(*test, m_path);
    // The document takes the test; after the move the local pointer is empty and must not be used.
    document.Open(std::move(test), m_path, record);
}

// Each row pairs one edit with the single change signal it must emit and one line the saved test
// must then contain, which shows the edit reached the data that gets written.
void tst_Document::eachEditIsOneAnnouncedStep_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<std::string>("lineAfter");  // a line the file then holds

    QTest::newRow("title") << Edit([](TestDocument& d) { d.SetTitle("Nowy"); }) << "titleChanged"
                           << std::string("[TYTU\xA3]Nowy");
    QTest::newRow("description") << Edit([](TestDocument& d) { d.SetDescription("Opis"); })
                                 << "descriptionChanged" << std::string("[OPIS]Opis");
    // Raising the threshold to 75 must end the range below it at 74, one point lower.
    QTest::newRow("threshold") << Edit([](TestDocument& d) { d.SetPassThreshold(75); }) << "rangesChanged"
                               << std::string("    [ZAKRES_DO]74");
    QTest::newRow("grade scale") << Edit([](TestDocument& d) {
        d.SetRanges({{"0", "49", "ndst"}, {"50", "74", "dst"}, {"75", "100", "db"}});
    }) << "rangesChanged" << std::string("    [OPIS_ZAKRESU]db");
    QTest::newRow("grade scale in points") << Edit([](TestDocument& d) {
        // As the row name says, false gives the scale in points rather than percent, and the
        // expected line records that choice.
        d.SetGradeScale({{"0", "1", "ndst"}, {"2", "3", "dst"}}, false);
    }) << "rangesChanged" << std::string("[PROCENTOWO]NIE");
    QTest::newRow("font size") << Edit([](TestDocument& d) { d.SetFontSize(20); }) << "fontSizeChanged"
                               << std::string("[ROZMIAR_CZCIONKI]20");
    QTest::newRow("question text") << Edit([](TestDocument& d) { d.SetQuestionText(1, "Inne"); })
                                   << "questionChanged" << std::string("    [TRE\x8C\xC6_PYTANIA]Inne");
    QTest::newRow("answer text") << Edit([](TestDocument& d) { d.SetAnswerText(2, 1, "bb"); })
                                 << "questionChanged" << std::string("        [TRE\x8C\xC6_ODPOWIEDZI]bb");
    // The first question holds three answers, indices 0 to 2, so writing index 4 must grow it to
    // five answers rather than be refused.
    QTest::newRow("answer beyond those held") << Edit([](TestDocument& d) { d.SetAnswerText(0, 4, "e"); })
                                              << "questionChanged" << std::string("    [ILE_ODPOWIEDZI]5");
    // The chosen third answer must then score 1 in the written lines.
    QTest::newRow("correct answer") << Edit([](TestDocument& d) { d.SetCorrectAnswer(0, 2); })
                                    << "questionChanged" << std::string("        [PUNKTACJA_ODPOWIEDZI]1");
    // From three answers, adding one gives a count of 4.
    QTest::newRow("add answer") << Edit([](TestDocument& d) { d.AddAnswer(0); }) << "questionChanged"
                                << std::string("    [ILE_ODPOWIEDZI]4");
    // From three answers, removing the first gives a count of 2.
    QTest::newRow("remove answer") << Edit([](TestDocument& d) { d.RemoveAnswer(0, 0); }) << "questionChanged"
                                   << std::string("    [ILE_ODPOWIEDZI]2");
    // The appended question takes a numbered default text from the new count, three plus one.
    QTest::newRow("append question") << Edit([](TestDocument& d) { d.AppendQuestion(); })
                                     << "questionsInserted" << std::string("    [TRE\x8C\xC6_PYTANIA]Pytanie nr 4");
    QTest::newRow("remove question") << Edit([](TestDocument& d) { d.RemoveQuestion(0); })
                                     << "questionsRemoved" << std::string("[ILE_PYTA\xD1]2");
    // Moves the last row, Q3, to the top, so only the reorder signal may fire, not an insert or a
    // remove.
    QTest::newRow("move question") << Edit([](TestDocument& d) { d.MoveQuestion(2, 0); })
                                   << "questionsReordered" << std::string("    [TRE\x8C\xC6_PYTANIA]Q3");
    // The copy lands as a fourth question, which the written count line shows.
    QTest::newRow("duplicate question") << Edit([](TestDocument& d) { d.DuplicateQuestion(2); })
                                        << "questionsInserted" << std::string("[ILE_PYTA\xD1]4");
    // The same source is passed twice, so two questions come in; with true one question also goes
    // out in the same step, giving 3 + 2 − 1 = 4.
    QTest::newRow("import replacing the placeholder") << Edit([](TestDocument& d) {
        TQuestion source;
        source.Text = "Z innego testu";
        d.ImportQuestions({&source, &source}, true);
    }) << "questionsInserted" << std::string("[ILE_PYTA\xD1]4");
}

void tst_Document::eachEditIsOneAnnouncedStep()
{
    QFETCH(Edit, edit);
    QFETCH(QString, announced);
    QFETCH(std::string, lineAfter);

    TestDocument document;
    open(document);
    QVERIFY(!document.IsModified());
    const TLines before = Lines(document);
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : kChangeSignals) {
        // Builds the string the SIGNAL() macro would give: the leading '2' marks a signal, and the
        // parameter list must match the declaration or the spy does not connect. The question-list
        // signals take (int,int), questionChanged takes (int), and the others take none.
        const QByteArray signal = QByteArray("2") + name
                                  + (QByteArray(name).startsWith("question") && QByteArray(name) != "questionChanged"
                                         ? "(int,int)"
                                         : QByteArray(name) == "questionChanged" ? "(int)" : "()");
        spies[QLatin1String(name)] = std::make_unique<QSignalSpy>(&document, signal.constData());
    }
    // Watched apart from the change signals, because each edit must flip the modified flag exactly
    // once.
    QSignalSpy modifiedChanged(&document, &TestDocument::modifiedChanged);

    edit(document);
    QVERIFY(document.IsModified());
    QCOMPARE(modifiedChanged.count(), 1);
    // One undo step per edit, however many parts of the test it touches.
    QCOMPARE(document.UndoStack()->count(), 1);
    for (const auto& [name, spy] : spies) {
        // An import replacing the placeholder also takes it out, in the same step.
        const int expected = name == announced ? 1 : (announced == "questionsInserted" && name == "questionsRemoved"
                                                      && QByteArray(QTest::currentDataTag()).startsWith("import"));
        QVERIFY2(spy->count() == expected, qPrintable(name));
    }
    const TLines after = Lines(document);
    QVERIFY(std::find(after.begin(), after.end(), lineAfter) != after.end());

    // Undoing the single step must restore the opened lines exactly and return to the unmodified
    // state the document opened in.
    document.UndoStack()->undo();
    QVERIFY(Lines(document) == before);
    QVERIFY(!document.IsModified());
    // Redo must rebuild the very lines the edit produced, not merely a similar test.
    document.UndoStack()->redo();
    QVERIFY(Lines(document) == after);
    QVERIFY(document.IsModified());
}

// Successive edits of one field merge into one step, and an edit of another field ends the merge.
// Question 0's three texts, answer 1's two texts, then question 0 again give three steps.
void tst_Document::typingInOneTextMergesIntoOneStep()
{
    TestDocument document;
    open(document);
    for (const char* text : {"a", "ab", "abc"})
        document.SetQuestionText(0, text);
    for (const char* text : {"x", "xy"})
        document.SetAnswerText(0, 1, text);
    document.SetQuestionText(0, "abcd");  // the same field again, after another one
    QCOMPARE(document.UndoStack()->count(), 3);
    // Undo walks back in reverse: first to "abc" from before "abcd", then answer 1 to its default
    // text, then question 0 to "Pytanie nr 1".
    document.UndoStack()->undo();
    QCOMPARE(document.CurrentTest()->GetQuestion(0)->Text, std::string("abc"));
    document.UndoStack()->undo();
    QCOMPARE(document.CurrentTest()->GetQuestion(0)->GetAnswer(1)->Text, std::string("Odpowied\x9F B"));
    document.UndoStack()->undo();
    QCOMPARE(document.CurrentTest()->GetQuestion(0)->Text, std::string("Pytanie nr 1"));

    // A title typed and typed back to what it was is no step at all.
    document.SetTitle("Tytu\xB3 testu!");
    // The count of 0 shows that the undone steps are gone and that a merged step ending where it
    // started leaves nothing behind.
    document.SetTitle("Tytu\xB3 testu");
    QCOMPARE(document.UndoStack()->count(), 0);
    QVERIFY(!document.IsModified());
}

// Each call either sets a value the opened test already holds or asks for an impossible move, so
// none may push a step or set the modified flag.
void tst_Document::noChangeMakesNoStep()
{
    TestDocument document;
    open(document);
    document.SetTitle(document.CurrentTest()->Title);
    document.SetQuestionText(1, "Q2");
    // 60 must be the threshold the opened test already holds, since this call may create no step.
    document.SetPassThreshold(60);
    document.MoveQuestion(0, 3);  // no such row
    // A blank at the end never reaches a reader of the file.
    document.SetDescription(" ");
    QCOMPARE(document.UndoStack()->count(), 0);
    QVERIFY(!document.IsModified());
}

// Save writes only when modified: an unmodified document reports Unchanged, while a modified one
// reports Written, after which the flag clears with a single signal.
void tst_Document::savingClearsModifiedAndWritesOnlyWhenModified()
{
    TestDocument document;
    open(document);
    QCOMPARE(document.Save(nullptr), TestDocument::SaveOutcome::Unchanged);

    document.SetTitle("Zapisany");
    // Attached after the edit, so it counts only the return to unmodified that the save causes.
    QSignalSpy modifiedChanged(&document, &TestDocument::modifiedChanged);
    QCOMPARE(document.Save(nullptr), TestDocument::SaveOutcome::Written);
    QVERIFY(!document.IsModified());
    QCOMPARE(modifiedChanged.count(), 1);
    // Reads the file back with a warning callback that does nothing, proving the bytes on disk
    // hold the new title.
    QCOMPARE(ReadTestFile(m_path, [](const std::string&) {})->Title, std::string("Zapisany"));

    // Undone past the save, the test differs from its file again.
    document.UndoStack()->undo();
    // The clean state is now the saved one, so stepping back from it sets the flag again, and the
    // next save writes the opened title back.
    QVERIFY(document.IsModified());
    QCOMPARE(document.Save(nullptr), TestDocument::SaveOutcome::Written);
    QCOMPARE(ReadTestFile(m_path, [](const std::string&) {})->Title, std::string("Tytu\xB3 testu"));
    // Neither save added anything to m_prompts.
    QVERIFY(m_prompts.messages.isEmpty());
}

// Closing after an unsaved append must emit closed once and leave no test, no steps, no path and
// no modified flag.
void tst_Document::closingForgetsTheSteps()
{
    TestDocument document;
    open(document);
    document.AppendQuestion();
    // Attached after the append, so only closing is counted.
    QSignalSpy closed(&document, &TestDocument::closed);
    document.Close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!document.CurrentTest());
    QVERIFY(!document.IsModified());
    QCOMPARE(document.UndoStack()->count(), 0);
    QVERIFY(document.Path().isEmpty());
}

// QTEST_MAIN creates an application object before running the slots, while the exchange tests use
// QTEST_APPLESS_MAIN.
QTEST_MAIN(tst_Document)
#include "tst_document.moc"
