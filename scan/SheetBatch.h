// Gathers the pages read from scans into whole sheets, in the test's own
// questions and letters, and tells a page read twice from a new one.
#pragma once

#include "scan/SheetReader.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// One of the test's questions as read from a sheet: the test's answer
// indexes marked, in the test's order.
struct TQuestionAnswer
{
    int TestQuestion = 0;  // 0-based
    std::vector<int> TestAnswers;
    double Confidence = 1;
    bool Doubtful = false;
};

// A page's rows mapped back through its group's order.
std::vector<TQuestionAnswer> TestAnswersOf(const TPageReading& page);
// "C", "AC", or "" for nothing marked.
std::string TestLetters(const std::vector<int>& answers);

// Which printed sheet a page belongs to: the test, the group and the copy.
std::string SheetId(const TSheetPage& page);

struct TSheetAnswers
{
    std::string Id;
    char Group = 'A';
    int PageCount = 1;
    std::set<int> PagesRead;
    std::string Student;
    bool StudentDoubtful = true;
    std::map<int, TQuestionAnswer> Questions;  // by the test's question

    bool Complete() const { return int(PagesRead.size()) == PageCount; }
    // The test's questions (1-based) that a person must look at.
    std::vector<int> DoubtfulQuestions() const;
};

class TSheetCollector
{
public:
    // Adds a page read from a scan of the test with `fingerprint`; a page
    // that cannot count says why, in Polish: unreadable, of another test,
    // or read before.
    std::string Add(const TPageReading& page, const std::string& fingerprint);
    const std::map<std::string, TSheetAnswers>& Sheets() const { return m_sheets; }
    // For a person's decisions on what was doubtful.
    std::map<std::string, TSheetAnswers>& Sheets() { return m_sheets; }

private:
    std::map<std::string, TSheetAnswers> m_sheets;
};
