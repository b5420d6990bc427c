// The teacher's results file: one line per finished attempt, UTF-8 with a
// byte order mark (so that spreadsheets read the Polish letters right),
// fields separated by ";" (what LibreOffice Calc and a Polish Excel expect),
// lines ending in CR LF. Plain C++: this builds the bytes, writing them is
// the caller's.
#pragma once

#include "model/Scoring.h"

#include <cstdint>
#include <string>

// One finished attempt; every text in UTF-8.
struct TResultRecord
{
    std::string Time;  // ISO 8601
    std::string Name;
    std::string ClassName;
    int64_t Points = 0;
    int64_t Maximum = 0;
    int64_t Percent = 0;
    std::string Verdict;
    std::string Choices;  // as ChoiceLetters gives them, in the test's own order
    std::string Seed;     // the seed of the attempt's order; empty: the test's order
    std::string Source = "komputer";  // "karta" for an answer sheet read from a scan
    std::string Group;                // the printed group's letter, sheets only
    std::string Sheet;                // which printed sheet, so that it is not counted twice
};

// The names of the verdict's column: a grade scale's text is a grade
// ("Ocena"), a pass/fail text a verdict ("Wynik").
extern const char* const kGradeColumn;
extern const char* const kVerdictColumn;

// "Ocena" when the test's score ranges read as a grade scale (more than two
// ranges, or a range text that is a school grade such as "dostateczny" or
// "4+"), else "Wynik".
std::string VerdictColumnName(const TTest& test);

// "<test name> – wyniki.csv" (UTF-8).
std::string ResultsFileName(const std::string& testName);
// What a new results file starts with: the byte order mark and the header,
// the verdict's column named `verdictColumn`.
std::string ResultsCsvHeader(const std::string& verdictColumn = kGradeColumn);
// One attempt as a line, CR LF included, in the columns of ResultsCsvHeader.
std::string ResultsCsvLine(const TResultRecord& record);
// One attempt as a line for a file that already starts with `headerLine`
// (its first line, byte order mark and line end allowed): the fields follow
// that file's columns and separator, a column it does not know stays
// empty, and one of ours it lacks is left out. A header naming none of our
// columns gets ResultsCsvLine.
std::string ResultsCsvLineFor(const std::string& headerLine, const TResultRecord& record);
// A field as a spreadsheet reads it back: quoted, quotes doubled, when it
// holds `separator`, a quote or a line break. A `typed` text starting like a
// formula would be run as one; an apostrophe in front keeps it plain text.
std::string CsvField(const std::string& text, bool typed, char separator = ';');
// The letters chosen, comma-separated, "-" for an unanswered question:
// "B,A,-,C".
std::string ChoiceLetters(const TChoices& choices);
