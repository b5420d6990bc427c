// What "eksportuj" of the results view writes: the report as PDF (what was
// read, the test statistics, the grades, the class, the questions and the
// plots) and the statistics as CSV for a spreadsheet.
#pragma once

#include "app/ClassResults.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <string>

// The filters "eksportuj" offers: PDF first, then CSV.
QStringList ReportFilters();

// The question statistics, then the test statistics, as a CSV file: UTF-8
// with a byte order mark, ";" between fields, CR LF, percent as whole
// numbers.
std::string StatisticsCsv(const TTest& test, const ClassResults& results);

// The report as the bytes of a PDF file; `readSummary`: what the view says
// it read.
QByteArray ReportPdf(const TTest& test, const ClassResults& results, const QString& readSummary,
                     const QList<QImage>& plots);
