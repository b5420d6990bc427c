// Appends the read sheets to the results file: each whole, certain sheet
// once; the others are named with the reason they wait.
#pragma once

#include "scan/SheetResults.h"

#include <QString>
#include <QStringList>

struct TResultsWritten
{
    int Written = 0;
    QStringList Waiting;  // sheets not written, each with the reason (Polish)
    QString Error;        // the file could not be written; nothing more was tried
};

TResultsWritten AppendSheetResults(const TTest& test, const TSheetCollector& sheets, const QString& path,
                                   const std::map<std::string, std::string>& classList);
