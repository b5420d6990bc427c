// The printed forms of a test: the sheet the students fill in and the
// teacher's answer key. Each is an HTML document, printed page by page with
// the page number at the foot of every page.
#pragma once

#include "PrintedVersion.h"
#include "model/Baza.h"
#include "scan/SheetPainter.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QPrinter;

// Title (and the group, for one of several), description, lines for the
// name, the points, class and date, then every question of `version` with
// all its answers lettered A, B, C … in the version's order, each with a box
// to tick. Nothing shows which answer is correct.
QString StudentSheetHtml(const TTest& test, const PrintedVersion& version);

// Title (and the group), the pass threshold in plain words (when the test
// has a readable one), the grade scale (when the test has more ranges than
// pass and fail) and the key text of every question of `version`, in
// columns.
QString AnswerKeySheetHtml(const TTest& test, const PrintedVersion& version);

// "Wydruk zapisano w pliku „…”." when `printer` printed to a PDF file, so
// that the teacher learns where it went; empty when it printed on paper.
QString PrintedFileNote(const QPrinter& printer);

// Lays each document out on pages of its own and prints them one after
// another, with "Strona N z M" of that document at the foot of each page,
// after the group the document is for ("Grupa A – Strona 2 z 2").
void PrintHtml(const QStringList& documents, QPrinter* printer);

// What "drukuj test" prints, fixed when the button is pressed, so that a
// preview painting again prints the same orders: the test of every group,
// the answer sheets (`sheetCopies` of every group, none when 0) and the keys.
struct TestPrintJob
{
    QStringList tests;  // per group; empty when only the sheets are printed
    QStringList keys;   // per group
    std::vector<PrintedVersion> versions;
    std::string fingerprint;
    int sheetCopies = 0;
    TSheetTexts texts;
};

TestPrintJob MakeTestPrintJob(const TTest& test, const std::vector<PrintedVersion>& versions,
                              const PrintOptions& options);

// Prints the job as one: every group's test followed by that group's answer
// sheets, or the sheets alone copy by copy, then the keys. The sheets take
// the printer's paper when it is Letter, A4 otherwise.
void PrintTestJob(const TestPrintJob& job, QPrinter* printer);
