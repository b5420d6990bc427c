// Grade scales: the ready-made ones, what makes a scale, and that only a
// scale is ever written to the test.
#include "model/Cp1250.h"
#include "model/GradeScale.h"
#include "model/Scoring.h"

#include <QtTest>

namespace {

using Rows = QList<QStringList>;  // od, do, ocena

std::vector<TScoreRange> Ranges(const Rows& rows)
{
    std::vector<TScoreRange> ranges;
    for (const QStringList& row : rows)
        ranges.push_back({row[0].toStdString(), row[1].toStdString(), Utf8ToCp1250(row[2].toStdString())});
    return ranges;
}

QStringList Texts(const std::vector<std::string>& cp1250)
{
    QStringList texts;
    for (const std::string& text : cp1250)
        texts << QString::fromStdString(Cp1250ToUtf8(text));
    return texts;
}

// A test of `questions` questions, each with its right answer scoring 1.
std::unique_ptr<TTest> MakeTest(int questions)
{
    auto test = std::make_unique<TTest>();
    for (int i = 0; i < questions; ++i) {
        auto question = std::make_unique<TQuestion>();
        // Only the first answer scores, so the maximum equals the number of questions.
        // QuestionCount is set separately from the list.
        question->AddAnswer()->Score = 1;
        question->AddAnswer();
        test->Questions.push_back(std::move(question));
    }
    test->QuestionCount = questions;
    return test;
}

} // namespace

class tst_GradeScale : public QObject
{
    Q_OBJECT

private slots:
    void presetsAreScalesAndRecognised();
    void problemsAreExplained_data();
    void problemsAreExplained();
    void onlyAScaleIsWrittenAndGraded();
};

void tst_GradeScale::presetsAreScalesAndRecognised()
{
    const std::vector<TGradePreset>& presets = GradePresets();
    QVERIFY(presets.size() >= 3);
    QCOMPARE(presets[0].Name, std::string("zaliczony / niezaliczony"));
    for (size_t p = 0; p < presets.size(); ++p) {
        // Each preset must be a valid percentage scale, be recognised at its own index, and not be
        // recognised as a points scale.
        QVERIFY2(GradeScaleProblems(presets[p].Ranges, true, 0).empty(), presets[p].Name.c_str());
        QCOMPARE(FindGradePreset(presets[p].Ranges, true), int(p));
        QCOMPARE(FindGradePreset(presets[p].Ranges, false), -1);
    }
    // The school scales grade 1 to 6.
    QCOMPARE(presets[1].Ranges.size(), size_t(6));
    QCOMPARE(Cp1250ToUtf8(presets[1].Ranges[5].Description), std::string("celujący (6)"));
    // Moving the boundary between the second and third grades still gives a valid scale, but one
    // that no longer matches the preset.
    std::vector<TScoreRange> edited = presets[1].Ranges;
    edited[2].LowerBound = "51";
    edited[1].UpperBound = "50";
    QCOMPARE(FindGradePreset(edited, true), -1);
    // Pass/fail at another pass mark is still pass/fail; with a gap it is not.
    std::vector<TScoreRange> passFail = presets[0].Ranges;
    passFail[0].UpperBound = "49";
    passFail[1].LowerBound = "50";
    QCOMPARE(FindGradePreset(passFail, true), 0);
    passFail[1].LowerBound = "52";
    // A lower bound of 52 after an upper bound of 49 leaves 50–51 uncovered, so the scale is no
    // longer recognised.
    QCOMPARE(FindGradePreset(passFail, true), -1);
}

void tst_GradeScale::problemsAreExplained_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("percentage");
    QTest::addColumn<int>("maximumPoints");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("points up to the test's maximum")
        << Rows{{"0", "11", "źle"}, {"12", "20", "dobrze"}} << false << 20 << QStringList{};
    QTest::newRow("blanks around a bound")
        << Rows{{" 0", "49 ", "a"}, {"50", "100", "b"}} << true << 0 << QStringList{};
    // A decimal comma and a negative bound are both rejected, each reported with its row and
    // field.
    QTest::newRow("not whole numbers")
        << Rows{{"0", "49,5", "a"}, {"-1", "100", "b"}} << true << 0
        << QStringList{"Wiersz 1: „do” musi być liczbą całkowitą, 0 lub większą.",
                       "Wiersz 2: „od” musi być liczbą całkowitą, 0 lub większą."};
    QTest::newRow("gap") << Rows{{"0", "29", "a"}, {"40", "100", "b"}} << true << 0
                         << QStringList{"Między wierszami 1 i 2 brakuje wyników 30–39 %."};
    QTest::newRow("overlap") << Rows{{"0", "50", "a"}, {"50", "100", "b"}} << true << 0
                             << QStringList{"Wiersze 1 i 2 zachodzą na siebie (50 %)."};
    // A descending scale gives three problems in the order of start, sequence and end.
    QTest::newRow("descending") << Rows{{"50", "100", "b"}, {"0", "49", "a"}} << true << 0
                                << QStringList{"Skala musi zaczynać się od 0 %.",
                                               "Wiersze 1 i 2 nie są w kolejności rosnącej.",
                                               "Skala musi kończyć się na 100 %."};
    // A description of only a blank counts as a missing grade. The row is reported for that before
    // its reversed bounds.
    QTest::newRow("reversed row, no grade")
        << Rows{{"0", "60", "a"}, {"61", "55", " "}, {"56", "100", "c"}} << true << 0
        << QStringList{"Wiersz 2: brak oceny.", "Wiersz 2: „od” jest większe niż „do”.",
                       "Wiersze 2 i 3 nie są w kolejności rosnącej."};
    QTest::newRow("points short of the maximum")
        << Rows{{"0", "9", "a"}, {"10", "15", "b"}} << false << 16
        << QStringList{"Skala musi kończyć się na 16 pkt, najwięcej, ile można zdobyć w teście."};
    QTest::newRow("percent past 100") << Rows{{"0", "120", "a"}} << true << 0
                                      << QStringList{"Skala musi kończyć się na 100 %."};
    QTest::newRow("empty") << Rows{} << true << 0 << QStringList{"Skala ocen nie ma żadnego wiersza."};
}

void tst_GradeScale::problemsAreExplained()
{
    QFETCH(Rows, rows);
    QFETCH(bool, percentage);
    QFETCH(int, maximumPoints);
    QFETCH(QStringList, problems);

    // The lists are compared in order, so both the wording and the sequence of the problems count.
    QCOMPARE(Texts(GradeScaleProblems(Ranges(rows), percentage, maximumPoints)), problems);
}

void tst_GradeScale::onlyAScaleIsWrittenAndGraded()
{
    auto test = MakeTest(4);
    QCOMPARE(MaximumPoints(*test), int64_t(4));
    ApplyGradeScale(*test, GradePresets()[0].Ranges, true);

    // Bounds in points must reach the test's four points.
    const std::vector<TScoreRange> short_ = Ranges({{"0", "1", "źle"}, {"2", "3", "dobrze"}});
    // The points scale ends at 3 of 4 points, so one problem is returned and the test keeps its
    // earlier pass/fail percentage scale.
    QCOMPARE(ApplyGradeScale(*test, short_, false).size(), size_t(1));
    QCOMPARE(GradeScaleOf(*test).size(), size_t(2));
    QCOMPARE(test->Ranges[1]->Description, std::string("Test zaliczony"));
    QVERIFY(test->Percentage);

    QVERIFY(ApplyGradeScale(*test, GradePresets()[1].Ranges, true).empty());
    QCOMPARE(test->RangeCount, int32_t(6));
    // Three of four right is 75 %: "dobry" on the 30/50/75/90/96 scale.
    const TScore score = ScoreAttempt(*test, QuestionsToAsk(*test), {0, 0, 0, 1});
    QVERIFY(score.Range);
    QCOMPARE(Cp1250ToUtf8(score.Range->Description), std::string("dobry (4)"));

    // What is written reads back as the same scale.
    TLines lines;
    test->SaveToLines(lines);
    TTest read;
    // Any load message aborts the run, so the written lines must read back without complaint.
    read.LoadFromLines(lines, [](const std::string& message) { qFatal("%s", message.c_str()); });
    // The read-back scale is still recognised as the school preset, in percentage mode.
    QCOMPARE(FindGradePreset(GradeScaleOf(read), read.Percentage), 1);
}

QTEST_APPLESS_MAIN(tst_GradeScale)
#include "tst_gradescale.moc"
