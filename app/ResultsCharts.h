// The two plots of the results view: the results of the class in bands of
// ten percent, coloured by grade, and each question's facility against its
// discrimination. Drawn with Qt Charts by the module testarion_charts (see
// Modules.h), loaded when the plots are first shown.
#pragma once

#include "model/ItemAnalysis.h"
#include "model/ResultsReader.h"

#include <QStringList>

#include <vector>

class QWidget;

struct TResultsCharts
{
    // Each makes a view of its plot, a child of `parent` (or a window of its
    // own when nullptr). `grades`: the grades in the order the test's
    // ranges name them; a grade none of them names follows them.
    QWidget* (*Histogram)(const std::vector<TResultRow>& rows, const QStringList& grades, QWidget* parent);
    QWidget* (*QuestionMap)(const TTestStats& stats, QWidget* parent);
};

inline const QString kChartsModule = QStringLiteral("testarion_charts");
