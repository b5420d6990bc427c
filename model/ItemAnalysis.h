// Item analysis of a class's attempts at a test: how hard each question was,
// how well it told the stronger students from the weaker, which answers drew
// them, and how consistent the test is as a whole. The figures are the ones
// of Moodle's quiz statistics report (there in percent, here as fractions
// where they are indices). Plain C++, no user interface.
#pragma once

#include "model/Baza.h"

#include <vector>

struct TItemStats {
  double Facility;                  // mean mark / maximum mark, 0..1
  double Sd;                        // of the marks, n-1
  double DiscriminationIndex;       // correlation with the rest of the test, -1..1 (NaN when undefined)
  double DiscriminativeEfficiency;  // Cov(x,R) / max Cov, -1..1 (NaN when undefined)
  double RandomGuessScore;          // expected mark of a blind guess / maximum
  std::vector<double> AnswerShares; // share of attempts that chose each answer, then the unanswered share last
};
struct TTestStats {
  int Attempts;
  double Mean, Median, Sd, Skewness, Kurtosis;      // of the totals, in points
  double Cic, ErrorRatio, StandardError;            // CIC and ER in percent (NaN when undefined)
  std::vector<TItemStats> Items;                    // one per question, in the test's order
};
// chosen[a][q]: the answer index attempt a chose in question q (the test's order), or -1.
// A question's mark is the Score of the chosen answer (0 when unanswered);
// its maximum is the question's highest Score above 0.
TTestStats AnalyseResults(const TTest& test, const std::vector<std::vector<int>>& chosen);
