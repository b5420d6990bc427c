// The two plots of the results view: the results of the class in bands of
// ten percent, coloured by grade, and each question's facility against its
// discrimination.
#pragma once

#include "model/ItemAnalysis.h"
#include "model/ResultsReader.h"

#include <QStringList>

#include <vector>

class QChart;

// `grades`: the grades in the order the test's ranges name them; a grade
// none of them names follows them.
QChart* ResultsHistogram(const std::vector<TResultRow>& rows, const QStringList& grades);
QChart* QuestionMap(const TTestStats& stats);
