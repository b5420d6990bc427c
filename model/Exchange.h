// Moving tests in and out of the question formats of learning platforms:
// Moodle XML, GIFT and Aiken. Files in these formats are UTF-8; the model's
// texts stay Windows-1250 with CR LF line breaks.
#pragma once

#include "model/Baza.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TExchangeFormat { MoodleXml, Gift, Aiken };

// The test in that format, UTF-8. The 1-based numbers of the questions the
// format cannot express go to `skipped`.
std::string ExportTest(const TTest& test, TExchangeFormat format, std::vector<int32_t>& skipped);

// Why the format cannot express the question (UTF-8, to follow a list of
// question numbers after a dash), or empty when it can.
std::string ExportSkipReason(const TQuestion& question, TExchangeFormat format);

// The most answers a question may have to be imported.
constexpr size_t kMostImportedAnswers = 10;

// One question of an imported file that was left out or kept with a loss.
struct TImportNote
{
    int Number = 0;      // 1-based, among the questions of the file
    std::string Name;    // UTF-8: its name in the file, or its first words
    std::string Reason;  // UTF-8, Polish: what was left out and why
};

// What an import could not take over as it was.
struct TImportReport
{
    std::vector<TImportNote> Skipped;  // questions left out
    std::vector<TImportNote> Losses;   // questions taken, something of them lost
};

// Fills a fresh `test` with the usable questions of a file in that format
// (its bytes as read). Every question left out, and every one taken with a
// loss (images, partial credit, characters the test file cannot hold), goes
// to `report` with the reason. A file that is not of that format at all may
// throw std::runtime_error with a Polish message for the user.
void ImportTest(const std::string& bytes, TExchangeFormat format, TTest& test, TImportReport& report);
// The same, with each question left out as "Pytanie N: why" in `notes`.
void ImportTest(const std::string& bytes, TExchangeFormat format, TTest& test,
                std::vector<std::string>& notes);
