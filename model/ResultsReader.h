// Reading the teachers' results files back: the files the runner writes
// (UTF-8 with a byte order mark, ";"), and the same files after a trip
// through a spreadsheet (no mark, ",", quoted fields, Windows-1250 from older
// ones). Columns are found by their header names, so files with columns
// added, left out or moved still read. Plain C++: the caller reads the bytes.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One attempt as a results file holds it; every text in UTF-8.
struct TResultRow
{
    std::string Time;
    std::string Name;
    std::string ClassName;
    int64_t Points = 0;
    int64_t Maximum = 0;
    int64_t Percent = 0;
    std::string Verdict;  // the grade or the verdict, whichever the file holds
    std::string Choices;  // the letters, as ChoiceLetters wrote them
    // Every other column by its header name (the source of a scanned sheet,
    // a group, the seed of a shuffled order …), in the file's order.
    std::vector<std::pair<std::string, std::string>> Extra;
    std::string File;  // the name the caller gave the file
    int Line = 0;      // where the attempt starts in its file, from 1

    // The value of an extra column, matched without regard to case; empty
    // when the file has none.
    std::string ExtraValue(const std::string& header) const;
};

// A line that could not be read, and why (Polish, UTF-8).
struct TResultsProblem
{
    std::string File;
    int Line = 0;
    std::string Reason;
};

// The attempts of several files together, each exact duplicate (the same
// values under the same headers, wherever it came from) kept once.
class TResultsTable
{
public:
    std::vector<TResultRow> Rows;
    std::vector<TResultsProblem> Problems;
    int Files = 0;       // files read
    int Duplicates = 0;  // attempts left out as exact copies of one read before

    // Reads the bytes of one file, named `file` in what it reports.
    void AddFile(const std::string& bytes, const std::string& file);

private:
    std::set<std::string> m_seen;
};

// The answer indices of "B,A,-,C" (the test's order; -1 for "-"). False,
// with a Polish reason, when the letters are not one per question or one is
// no answer the question can have (`answerCounts`: answers per question).
bool ChoicesFromLetters(const std::string& letters, const std::vector<int>& answerCounts,
                        std::vector<int>& choices, std::string& reason);
