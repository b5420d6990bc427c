// The figures of a class's results in words a teacher reads: numbers in the
// Polish way, the flags of a question and what the test statistics mean.
#pragma once

#include "model/ItemAnalysis.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// "12,3"; "–" for a figure that is undefined.
QString Figure(double value, int decimals = 1);
// A fraction as whole percent: "45 %"; "–" when undefined.
QString PercentText(double fraction);

// What a teacher should look at in a question: "za łatwe", "słabo
// różnicuje", "odpowiedź C wybrało 40 % – sprawdź treść", "nikt nie wybrał
// D" … `correct`: the positions of its right answers.
QStringList QuestionFlags(const TItemStats& item, const std::vector<int>& correct, int attempts);

struct StatisticLine
{
    QString Name;
    QString Value;
    QString Reading;
};
// The points the test can give: each question's best score.
int64_t TestMaximum(const TTest& test);
// The test statistics, each with its value and its reading; `maximum`: the
// points the test can give.
std::vector<StatisticLine> TestStatisticLines(const TTestStats& stats, int64_t maximum);

// One question as the question table, the report and the statistics file
// show it.
struct QuestionLine
{
    int Index = 0;                 // in the test's order, from 0
    QString Text;                  // the question's text, on one line
    double Facility = 0;           // as the analysis gave them
    double Discrimination = 0;
    double Efficiency = 0;
    std::vector<double> Shares;    // each answer, then unanswered
    std::vector<int> Correct;      // the positions of the right answers
    QStringList Flags;
};
std::vector<QuestionLine> QuestionLines(const TTest& test, const TTestStats& stats);
// The most answers any question has.
int MostAnswers(const std::vector<QuestionLine>& lines);
// A right answer's share is marked: "40 % ✓".
QString ShareText(const QuestionLine& line, int answer);
