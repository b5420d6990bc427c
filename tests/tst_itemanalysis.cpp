// Item analysis against small classes worked out by hand: the indices of a
// question, the statistics of the totals, and every case where a figure has
// no meaning and must come out undefined rather than as a number.
#include "model/ItemAnalysis.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

const double U = qQNaN();

// "1,0,0|0,1,0": the answers' scores of each question.
std::unique_ptr<TTest> TestWithScores(const QString& scores)
{
    auto test = std::make_unique<TTest>();
    for (const QString& question : scores.split(QLatin1Char('|'))) {
        TQuestion* added = test->AddQuestion();
        added->Answers.clear();
        added->AnswerCount = 0;
        for (const QString& score : question.split(QLatin1Char(',')))
            added->AddAnswer()->Score = score.toInt();
    }
    return test;
}

// "AB|A-": one attempt's letters per "|", "-" unanswered.
std::vector<std::vector<int>> Chosen(const QString& attempts)
{
    std::vector<std::vector<int>> chosen;
    if (attempts.isEmpty())
        return chosen;
    for (const QString& attempt : attempts.split(QLatin1Char('|'))) {
        chosen.emplace_back();
        for (QChar letter : attempt)
            chosen.back().push_back(letter == QLatin1Char('-') ? -1 : letter.unicode() - 'A');
    }
    return chosen;
}

void CompareFigures(const QList<double>& actual, const QList<double>& expected, const char* what)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const bool same = std::isnan(expected[i]) ? std::isnan(actual[i])
                                                  : std::fabs(actual[i] - expected[i])
                                                        <= 1e-4 * std::max(1.0, std::fabs(expected[i]));
        if (!same)
            QFAIL(qPrintable(QStringLiteral("%1[%2]: %3, expected %4")
                                 .arg(QLatin1String(what)).arg(i).arg(actual[i]).arg(expected[i])));
    }
}

} // namespace

class tst_ItemAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void oneItemPerQuestionAndShortAttemptsCountAsUnanswered();
};

void tst_ItemAnalysis::figures_data()
{
    QTest::addColumn<QString>("scores");
    QTest::addColumn<QString>("attempts");
    // Mean, median, SD, skewness, kurtosis, CIC, error ratio, standard error.
    QTest::addColumn<QList<double>>("test");
    // The first question: facility, SD, discrimination, efficiency, guess.
    QTest::addColumn<QList<double>>("item");
    // The first question's shares: each answer, then unanswered.
    QTest::addColumn<QList<double>>("shares");

    const QString twoItems = QStringLiteral("1,0,0|0,1,0");
    QTest::newRow("three attempts") << twoItems << QStringLiteral("AB|AA|B-")
        << QList<double>{1, 1, 1, 0, U, 66.66667, 57.73503, 0.57735}
        << QList<double>{2.0 / 3, 0.57735, 0.5, 1, 1.0 / 3}
        << QList<double>{2.0 / 3, 1.0 / 3, 0, 0};
    QTest::newRow("four attempts, three questions") << QStringLiteral("1,0,0|0,1,0|0,0,1")
        << QStringLiteral("AAA|ABC|BBA|C-B")
        << QList<double>{1.25, 1, 1.25831, 1.12934, 2.22715, 63.15789, 60.69770, 0.76376}
        << QList<double>{0.5, 0.57735, 0.30151, 1.0 / 3, 1.0 / 3}
        << QList<double>{0.5, 0.25, 0.25, 0};
    // Totals past 32 bits: the same class with every score a maximal one.
    const double m = 2147483647.0;
    QTest::newRow("scores at the 32-bit limit") << QStringLiteral("2147483647,0,0|0,2147483647,0")
        << QStringLiteral("AB|AA|B-")
        << QList<double>{m, m, m, 0, U, 66.66667, 57.73503, 0.57735 * m}
        << QList<double>{2.0 / 3, 0.57735 * m, 0.5, 1, 1.0 / 3}
        << QList<double>{2.0 / 3, 1.0 / 3, 0, 0};
    QTest::newRow("one attempt") << twoItems << QStringLiteral("AB")
        << QList<double>{2, 2, U, U, U, U, U, U}
        << QList<double>{1, U, U, U, 1.0 / 3}
        << QList<double>{1, 0, 0, 0};
    QTest::newRow("no attempt") << twoItems << QString()
        << QList<double>{U, U, U, U, U, U, U, U}
        << QList<double>{U, U, U, U, 1.0 / 3}
        << QList<double>{U, U, U, U};
    QTest::newRow("everyone right") << twoItems << QStringLiteral("AB|AB|AB|AB")
        << QList<double>{2, 2, 0, U, U, U, U, U}
        << QList<double>{1, 0, U, U, 1.0 / 3}
        << QList<double>{1, 0, 0, 0};
    QTest::newRow("nobody answered the first") << twoItems << QStringLiteral("-B|-A|--|-B")
        << QList<double>{0.5, 0.5, 0.57735, 0, -6, 0, 100, 0.57735}
        << QList<double>{0, 0, U, U, 1.0 / 3}
        << QList<double>{0, 0, 0, 1};
    QTest::newRow("no answer above 0") << QStringLiteral("0,0,0|0,1,0") << QStringLiteral("AB|BA|CB")
        << QList<double>{2.0 / 3, 1, 0.57735, -1.73205, U, 0, 100, 0.57735}
        << QList<double>{U, 0, U, U, U}
        << QList<double>{1.0 / 3, 1.0 / 3, 1.0 / 3, 0};
    // Both questions rise and fall together: a perfectly consistent test,
    // with nothing left to error. A negative score lowers the guess.
    QTest::newRow("CIC exactly 100") << QStringLiteral("2,-1,0|0,2,0") << QStringLiteral("AB|AB|CA|CC")
        << QList<double>{2, 2, 2.30940, 0, -6, 100, 0, 0}
        << QList<double>{0.5, 1.15470, 1, 1, 1.0 / 6}
        << QList<double>{0.5, 0, 0.5, 0};
}

void tst_ItemAnalysis::figures()
{
    QFETCH(QString, scores);
    QFETCH(QString, attempts);
    QFETCH(QList<double>, test);
    QFETCH(QList<double>, item);
    QFETCH(QList<double>, shares);

    const std::unique_ptr<TTest> analysed = TestWithScores(scores);
    const TTestStats stats = AnalyseResults(*analysed, Chosen(attempts));
    QCOMPARE(stats.Attempts, static_cast<int>(Chosen(attempts).size()));
    CompareFigures({stats.Mean, stats.Median, stats.Sd, stats.Skewness, stats.Kurtosis, stats.Cic,
                    stats.ErrorRatio, stats.StandardError},
                   test, "test");
    const TItemStats& first = stats.Items.at(0);
    CompareFigures({first.Facility, first.Sd, first.DiscriminationIndex,
                    first.DiscriminativeEfficiency, first.RandomGuessScore},
                   item, "item");
    CompareFigures(QList<double>(first.AnswerShares.begin(), first.AnswerShares.end()), shares,
                   "shares");
}

void tst_ItemAnalysis::oneItemPerQuestionAndShortAttemptsCountAsUnanswered()
{
    // An attempt with fewer choices than questions, or a choice past the
    // answers, leaves those questions unanswered.
    const std::unique_ptr<TTest> test = TestWithScores(QStringLiteral("1,0,0|0,1,0|0,0,1"));
    const TTestStats stats = AnalyseResults(*test, {{0}, {0, 1, 7}, {1, 1, 2}});
    QCOMPARE(stats.Items.size(), size_t(3));
    QCOMPARE(stats.Mean, 5.0 / 3);
    const std::vector<double> third = stats.Items[2].AnswerShares;
    QCOMPARE(third, (std::vector<double>{0, 0, 1.0 / 3, 2.0 / 3}));
}

QTEST_APPLESS_MAIN(tst_ItemAnalysis)
#include "tst_itemanalysis.moc"
