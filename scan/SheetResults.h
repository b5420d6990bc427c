// A read sheet as a line of the results file: scored as the runner scores
// an attempt, in the columns the file already has.
#pragma once

#include "model/ResultsCsv.h"
#include "scan/SheetBatch.h"

#include <map>
#include <set>
#include <string>

// Student numbers to names, from a class list: "numer;imię i nazwisko" a
// line, UTF-8 or Windows-1250. Numbers are kept as two digits ("07").
std::map<std::string, std::string> ReadClassList(const std::string& bytes);

// The result of a sheet; `time` in ISO 8601.
TResultRecord SheetRecord(const TTest& test, const TSheetAnswers& sheet,
                          const std::map<std::string, std::string>& classList,
                          const std::string& time);

// The sheets a results file already holds, by its "Karta" column.
std::set<std::string> SheetsInResults(const std::string& bytes);

// The record as a line in the order of the columns of the file whose
// bytes are given: columns it does not know stay empty, a file without a
// header gets the usual line.
std::string ResultsLineFor(const std::string& bytes, const TResultRecord& record);
