// Editing a question's answers: two to ten of them, the count the file
// declares always the number held, and the correct one marked over all.
#include "model/Answers.h"

#include <QtTest>

namespace {

using Scores = QList<int>;

// A question holding answers "0", "1", … with the given scores, declaring
// `declared` answers as a file may.
std::unique_ptr<TQuestion> MakeQuestion(const Scores& scores, int declared)
{
    auto question = std::make_unique<TQuestion>();
    for (int i = 0; i < scores.size(); ++i) {
        TAnswer* answer = question->AddAnswer();
        answer->Text = std::to_string(i);
        answer->Score = scores[i];
    }
    question->AnswerCount = declared;
    return question;
}

QStringList Texts(const TQuestion& question)
{
    QStringList texts;
    for (const auto& answer : question.Answers)
        texts << QString::fromStdString(answer->Text);
    return texts;
}

Scores ScoresOf(const TQuestion& question)
{
    Scores scores;
    for (const auto& answer : question.Answers)
        scores << answer->Score;
    return scores;
}

// The question as a reader of its file sees it.
std::unique_ptr<TTest> ReadBack(const TQuestion& question)
{
    // Saves the one-question test to lines and loads it into a fresh test. QuestionCount is set to
    // match the single question pushed, and any message from the loader ends the run with qFatal.
    TTest test;
    test.Questions.push_back(std::make_unique<TQuestion>());
    test.Questions.back()->CopyFrom(question);
    test.QuestionCount = 1;
    TLines lines;
    test.SaveToLines(lines);
    auto read = std::make_unique<TTest>();
    read->LoadFromLines(lines, [](const std::string& message) { qFatal("%s", message.c_str()); });
    return read;
}

} // namespace

class tst_Answers : public QObject
{
    Q_OBJECT

private slots:
    void addAndRemoveKeepTheCount_data();
    void addAndRemoveKeepTheCount();
    void correctAnswerOverAllAnswers_data();
    void correctAnswerOverAllAnswers();
};

void tst_Answers::addAndRemoveKeepTheCount_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("declared");
    QTest::addColumn<int>("remove");  // -1: add one instead
    QTest::addColumn<QStringList>("after");

    // Each row gives the answers held, the count declared, the index to remove (or -1 to add) and
    // the expected texts. An added answer has empty text. Ten answers take no eleventh and two
    // lose none. Index 3 of three answers is outside the list. A declared count above the number
    // held is set back to the held count: 7 becomes 4 after an add, and 9 becomes 3 after a
    // removal.
    QTest::newRow("add to 3") << 3 << 3 << -1 << QStringList{"0", "1", "2", ""};
    QTest::newRow("add to 9 gives J") << 9 << 9 << -1
                                      << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", ""};
    QTest::newRow("no 11th") << 10 << 10 << -1
                             << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QTest::newRow("declared more than held: add") << 3 << 7 << -1 << QStringList{"0", "1", "2", ""};
    QTest::newRow("remove B of 4") << 4 << 4 << 1 << QStringList{"0", "2", "3"};
    QTest::newRow("remove the last of 6") << 6 << 6 << 5 << QStringList{"0", "1", "2", "3", "4"};
    QTest::newRow("no fewer than 2") << 2 << 2 << 0 << QStringList{"0", "1"};
    QTest::newRow("outside") << 3 << 3 << 3 << QStringList{"0", "1", "2"};
    QTest::newRow("declared more than held: remove") << 4 << 9 << 0 << QStringList{"1", "2", "3"};
}

void tst_Answers::addAndRemoveKeepTheCount()
{
    QFETCH(int, held);
    QFETCH(int, declared);
    QFETCH(int, remove);
    QFETCH(QStringList, after);

    auto question = MakeQuestion(Scores(held, 0), declared);
    // AppendAnswer returns null when it refuses. A refused change is expected exactly when the
    // texts after equal the texts before in size.
    const bool changed = remove < 0 ? AppendAnswer(*question) != nullptr : RemoveAnswer(*question, remove);
    QCOMPARE(changed, after.size() != held);
    QCOMPARE(Texts(*question), after);
    if (changed) {
        // After any change, AnswerCount equals the number of answers held, whatever was declared
        // before.
        QCOMPARE(question->AnswerCount, int32_t(after.size()));
        // What is written is what is held.
        const auto read = ReadBack(*question);
        QCOMPARE(Texts(*read->GetQuestion(0)), after);
        QCOMPARE(read->GetQuestion(0)->AnswerCount, int32_t(after.size()));
    }
}

void tst_Answers::correctAnswerOverAllAnswers_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<int>("keyBefore");
    QTest::addColumn<int>("choose");
    QTest::addColumn<Scores>("after");

    // keyBefore is KeyAnswerIndex before the change: the first answer scoring exactly 1, or -1
    // when none does. For {2, 0, 1, 1, 0}, index 0 scores 2, so the key is 2. Choosing an answer
    // sets its score to 1 and every other score to 0, so weights such as 2 and -1 become 0.
    // Choosing index 2 of two answers leaves the scores as they are.
    QTest::newRow("F of 6, D was right") << Scores{0, 0, 0, 1, 0, 0} << 3 << 5
                                         << Scores{0, 0, 0, 0, 0, 1};
    QTest::newRow("A clears a hidden D") << Scores{0, 0, 0, 1} << 3 << 0 << Scores{1, 0, 0, 0};
    QTest::newRow("J of 10") << Scores(10, 0) << -1 << 9 << Scores{0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("weights become 1 and 0") << Scores{2, 1, -1} << 1 << 2 << Scores{0, 0, 1};
    QTest::newRow("key is the first scoring exactly 1")
        << Scores{2, 0, 1, 1, 0} << 2 << 1 << Scores{0, 1, 0, 0, 0};
    QTest::newRow("outside changes nothing") << Scores{0, 1} << 1 << 2 << Scores{0, 1};
}

void tst_Answers::correctAnswerOverAllAnswers()
{
    QFETCH(Scores, scores);
    QFETCH(int, keyBefore);
    QFETCH(int, choose);
    QFETCH(Scores, after);

    auto question = MakeQuestion(scores, scores.size());
    QCOMPARE(KeyAnswerIndex(*question), keyBefore);
    SetCorrectAnswer(*question, choose);
    QCOMPARE(ScoresOf(*question), after);
    // After the change, the key is the first 1 in the expected scores: the chosen index, or the
    // old key when the choice fell outside.
    QCOMPARE(KeyAnswerIndex(*question), int(after.indexOf(1)));
    // Setting the correct answer never changes how many answers the question declares.
    QCOMPARE(question->AnswerCount, int32_t(after.size()));
}

QTEST_APPLESS_MAIN(tst_Answers)
#include "tst_answers.moc"
