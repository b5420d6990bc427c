// The lab's model: the settings file beside the test (read, and written
// again without losing what else it holds), the order drawn from a seed,
// and the journal of an attempt.
#include "model/AttemptJournal.h"
#include "model/AttemptOrder.h"
#include "model/LabSettings.h"

#include <QtTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Registers TLabSettings as a metatype so it can serve as a column type in readsSettings_data.
Q_DECLARE_METATYPE(TLabSettings)

namespace {

// Fields other than these three keep the values a default-constructed TLabSettings has.
TLabSettings Settings(bool shuffle, int limit, bool showKey)
{
    TLabSettings settings;
    settings.Shuffle = shuffle;
    settings.TimeLimitMinutes = limit;
    settings.ShowKey = showKey;
    return settings;
}

// A test of `sizes.size()` questions with sizes[i] answers each.
struct Asked
{
    // Each question's answers are cleared first, so it ends up with exactly size answers whatever
    // AddQuestion gave it.
    explicit Asked(const std::vector<int>& sizes)
    {
        for (int size : sizes) {
            TQuestion* question = test.AddQuestion();
            question->Answers.clear();
            for (int i = 0; i < size; ++i)
                question->AddAnswer();
        }
        // asked is computed only after every question has been added, so it covers all of them.
        asked = QuestionsToAsk(test);
    }
    TTest test;
    std::vector<TAskedQuestion> asked;
};

// Sorts a copy and checks that it equals 0..size-1. For example, {2,0,1} with size 3 sorts to
// {0,1,2} and passes, while {0,0,1} fails at index 1.
bool IsPermutation(std::vector<int> order, size_t size)
{
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i))
            return false;
    // The final size check rejects an order that is shorter or longer than size.
    return order.size() == size;
}

} // namespace

class tst_LabSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsSettings_data();
    void readsSettings();
    void writingKeepsTheRestOfTheFile_data();
    void writingKeepsTheRestOfTheFile();
    void orderIsAPermutationFixedByTheSeed();
    void journalReadsBackWhatWasWritten_data();
    void journalReadsBackWhatWasWritten();
};

void tst_LabSettings::readsSettings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<TLabSettings>("settings");
    QTest::addColumn<QStringList>("problems");

    // Empty text reports no problem and gives every default.
    QTest::newRow("empty: the defaults") << QByteArray() << TLabSettings() << QStringList();
    QTest::newRow("all set, CR LF")
        << QByteArray("[Testarion]\r\nlosowa_kolejnosc=tak\r\nlimit_czasu_minut=45\r\n"
                      "pokazuj_poprawne_odpowiedzi=tak\r\n")
        << Settings(true, 45, true) << QStringList();
    // Shows that keys and values are matched without regard to case or surrounding spaces, that ;
    // and # start comments even after a value, and that the last line may lack a line end.
    QTest::newRow("spaces, capitals, comments, no last line end")
        << QByteArray("; od nauczyciela\n# inny komentarz\n  Losowa_Kolejnosc = TAK ; każdy inaczej\n"
                      "limit_czasu_minut=0")
        << Settings(true, 0, false) << QStringList();
    QTest::newRow("1 and 0 too") << QByteArray("losowa_kolejnosc=1\npokazuj_poprawne_odpowiedzi=0\n")
                                 << Settings(true, 0, false) << QStringList();
    QTest::newRow("unknown keys are no problem") << QByteArray("kolor=zielony\nlimit_czasu_minut=5\n")
                                                 << Settings(false, 5, false) << QStringList();
    // Each bad value is reported with its line number, counted from 1, and the default is kept.
    // 601 and -5 are out of the accepted range, and an empty value is not a yes or no.
    QTest::newRow("values not understood keep the defaults")
        << QByteArray("losowa_kolejnosc=chyba\nlimit_czasu_minut=601\nlimit_czasu_minut=-5\n"
                      "pokazuj_poprawne_odpowiedzi=\n")
        << TLabSettings()
        << QStringList{"Linia 1: nieprawidłowa wartość „chyba” dla „losowa_kolejnosc”.",
                       "Linia 2: nieprawidłowa wartość „601” dla „limit_czasu_minut”.",
                       "Linia 3: nieprawidłowa wartość „-5” dla „limit_czasu_minut”.",
                       "Linia 4: nieprawidłowa wartość „” dla „pokazuj_poprawne_odpowiedzi”."};
    // A number too large for an integer is reported instead of being wrapped or cut.
    QTest::newRow("a huge number") << QByteArray("limit_czasu_minut=99999999999999999999\n")
                                   << TLabSettings()
                                   << QStringList{"Linia 1: nieprawidłowa wartość „99999999999999999999” "
                                                  "dla „limit_czasu_minut”."};
}

void tst_LabSettings::readsSettings()
{
    QFETCH(QByteArray, text);
    QFETCH(TLabSettings, settings);
    QFETCH(QStringList, problems);
    QStringList reported;
    // Collects the problems in the order they are reported, so the comparison also checks their
    // order.
    const TLabSettings read = ReadLabSettings(text.toStdString(), [&](const std::string& problem) {
        reported << QString::fromStdString(problem);
    });
    QCOMPARE(reported, problems);
    QVERIFY(read == settings);
}

void tst_LabSettings::writingKeepsTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("written");

    // With no old text, the result holds a [Testarion] section and all three keys, with booleans
    // written as tak or nie and CR LF line ends.
    QTest::newRow("a new file")
        << QByteArray()
        << QByteArray("[Testarion]\r\nlosowa_kolejnosc=tak\r\nlimit_czasu_minut=30\r\n"
                      "pokazuj_poprawne_odpowiedzi=nie\r\n");
    // Existing keys are rewritten in place, unknown keys and comments are kept, a missing key is
    // appended, and every line end becomes CR LF.
    QTest::newRow("values in place, the rest kept")
        << QByteArray("; klasa 3b\n[Testarion]\nlimit_czasu_minut=10\nkolor=zielony\nlosowa_kolejnosc=nie\n")
        << QByteArray("; klasa 3b\r\n[Testarion]\r\nlimit_czasu_minut=30\r\nkolor=zielony\r\n"
                      "losowa_kolejnosc=tak\r\npokazuj_poprawne_odpowiedzi=nie\r\n");
}

void tst_LabSettings::writingKeepsTheRestOfTheFile()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, written);
    const TLabSettings settings = Settings(true, 30, false);
    const std::string text = WriteLabSettings(old.toStdString(), settings);
    QCOMPARE(QByteArray::fromStdString(text), written);
    // Reading the written text back must raise no problem and give the same settings.
    QVERIFY(ReadLabSettings(text, [](const std::string& problem) { QFAIL(problem.c_str()); }) == settings);
}

void tst_LabSettings::orderIsAPermutationFixedByTheSeed()
{
    // Eight questions with one to five answers each; even the one-answer question must yield a
    // valid permutation.
    const Asked test({3, 4, 2, 3, 5, 3, 3, 1});
    const TAttemptOrder identity = TestOrder(test.asked);
    std::set<std::vector<int>> questionOrders;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        const TAttemptOrder order = ShuffledOrder(test.asked, seed);
        QVERIFY(IsPermutation(order.Questions, test.asked.size()));
        QCOMPARE(order.Answers.size(), test.asked.size());
        for (size_t q = 0; q < test.asked.size(); ++q) {
            QVERIFY(IsPermutation(order.Answers[q], test.asked[q].Answers.size()));
            // Checks that ShownAnswer inverts AnswerAt: the answer placed at position shown maps
            // back to shown.
            for (int shown = 0; shown < static_cast<int>(order.Answers[q].size()); ++shown)
                QCOMPARE(order.ShownAnswer(static_cast<int>(q), order.AnswerAt(static_cast<int>(q), shown)), shown);
        }
        // The same seed, the same order.
        const TAttemptOrder again = ShuffledOrder(test.asked, seed);
        QCOMPARE(again.Questions, order.Questions);
        QCOMPARE(again.Answers, order.Answers);
        questionOrders.insert(order.Questions);
    }
    // Seeds give different orders: of 8! a fixed handful would mean no shuffle.
    QVERIFY2(questionOrders.size() > 190, qPrintable(QString::number(questionOrders.size())));
    // -1, meaning no answer chosen, maps to -1.
    QCOMPARE(identity.ShownAnswer(0, -1), -1);
    // The order is the generator's, not the library's: a seed written on one
    // computer gives this order on every other (SplitMix64 and Fisher–Yates,
    // worked out apart from this code).
    QCOMPARE(ShuffledOrder(test.asked, 4021).Questions, (std::vector<int>{0, 3, 2, 1, 4, 7, 6, 5}));
}

void tst_LabSettings::journalReadsBackWhatWasWritten_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<int>("last");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<bool>("finished");

    // Answer lines as question, choice and milliseconds: question 2 picks 1 at 5000, question 0
    // picks 3 at 9000, and question 2 changes to 0 at 12000.
    const QByteArray answers = QByteArray::fromStdString(
        JournalAnswerLine(2, 1, 5000) + JournalAnswerLine(0, 3, 9000) + JournalAnswerLine(2, 0, 12000));
    // With no events, every choice is -1, no question was last, and no time was used.
    QTest::newRow("just started") << QByteArray() << QList<int>{-1, -1, -1} << -1 << qint64(0) << false;
    QTest::newRow("answers, a later one changing an earlier")
        << answers << QList<int>{3, -1, 0} << 2 << qint64(12000) << false;
    // Choice -1 takes back question 0's answer, and question 0 becomes the last one touched.
    QTest::newRow("a choice taken back")
        << answers + QByteArray::fromStdString(JournalAnswerLine(0, -1, 13000))
        << QList<int>{-1, -1, 0} << 0 << qint64(13000) << false;
    // The time line raises the used time to 20000, and the unfinished line with no line end is
    // ignored.
    QTest::newRow("time, then a line cut by the crash")
        << answers + QByteArray::fromStdString(JournalTimeLine(20000)) + "odp\t1\t2\t21"
        << QList<int>{3, -1, 0} << 2 << qint64(20000) << false;
    QTest::newRow("finished")
        << answers + QByteArray::fromStdString(JournalFinishLine(30000)) << QList<int>{3, -1, 0} << 2
        << qint64(30000) << true;
    // A question index past the three questions, a non-numeric index, an empty time and an unknown
    // tag are each skipped.
    QTest::newRow("nonsense lines are passed by")
        << QByteArray("odp\t7\t1\t5\nodp\tx\t1\t5\nczas\t\nkto wie\n") << QList<int>{-1, -1, -1} << -1
        << qint64(0) << false;
}

void tst_LabSettings::journalReadsBackWhatWasWritten()
{
    QFETCH(QByteArray, events);
    QFETCH(QList<int>, choices);
    QFETCH(int, last);
    QFETCH(qint64, used);
    QFETCH(bool, finished);
    TJournalStart start;
    start.TestPath = "/home/n/Testy/Geografia.test";
    start.QuestionCount = 3;
    start.Name = "Zażółć\tGęślą";  // a tab would split the fields
    start.ClassName = "3b";
    start.Seed = "4021";
    TJournal journal;
    // The events are appended after the start text, in the order the journal file grows.
    QVERIFY(ReadJournal(JournalStartText(start) + events.toStdString(), journal));
    QCOMPARE(journal.Start.TestPath, start.TestPath);
    // The tab in the name comes back as a space.
    QCOMPARE(journal.Start.Name, std::string("Zażółć Gęślą"));
    QCOMPARE(journal.Start.ClassName, start.ClassName);
    QCOMPARE(journal.Start.Seed, start.Seed);
    QCOMPARE(QList<int>(journal.Choices.begin(), journal.Choices.end()), choices);
    QCOMPARE(journal.LastQuestion, last);
    QCOMPARE(journal.UsedMs, used);
    QCOMPARE(journal.Finished, finished);

    // Cut before its start was whole, it is no journal.
    const std::string text = JournalStartText(start);
    // Cutting the text before its uczen field leaves the start incomplete, so the reading fails.
    QVERIFY(!ReadJournal(text.substr(0, text.find("uczen")), journal));
    QVERIFY(!ReadJournal("", journal));
}

// Runs without a GUI application, since only model code is exercised.
QTEST_GUILESS_MAIN(tst_LabSettings)
#include "tst_labsettings.moc"
