// School grade scales: the test's score ranges seen as bands of results,
// each with its grade. Ready-made scales, checking a scale, and writing it.
// Texts are Windows-1250, as every text of the model.
#pragma once

#include "model/Baza.h"

#include <cstdint>
#include <string>
#include <vector>

// A scale offered ready-made. Its bounds are percent.
struct TGradePreset
{
    std::string Name;
    std::vector<TScoreRange> Ranges;
};

// "zaliczony / niezaliczony" (what a new test gets), then the common 1–6
// school scales.
const std::vector<TGradePreset>& GradePresets();

// The index in GradePresets() of the scale the ranges are, or -1 for a
// scale of the teacher's own. Presets count in percent only. Pass/fail is
// that preset whatever its pass mark, which the threshold sets.
int FindGradePreset(const std::vector<TScoreRange>& ranges, bool percentage);

// The most points the test can score: the best answer of every question.
int64_t MaximumPoints(const TTest& test);

// Why the ranges are no scale, one Polish sentence per fault; empty when
// they are one. A scale has whole-number bounds, rows in ascending order
// with neither gaps nor overlaps, a grade on every row, and covers 0 to 100
// (percent) or 0 to `maximumPoints`.
std::vector<std::string> GradeScaleProblems(const std::vector<TScoreRange>& ranges, bool percentage,
                                            int64_t maximumPoints);

// A copy of the test's ranges.
std::vector<TScoreRange> GradeScaleOf(const TTest& test);

// Makes the ranges and the flag the test's, keeping RangeCount in step,
// when they form a scale for it; otherwise writes nothing. Returns the
// problems found, as GradeScaleProblems does.
std::vector<std::string> ApplyGradeScale(TTest& test, const std::vector<TScoreRange>& ranges,
                                         bool percentage);
