// The journal of an attempt in progress, so that a crash of the runner (or
// of the computer) loses nothing: one line per event, appended as it
// happens. The text is UTF-8, a line per event, fields separated by tabs:
//
//   TESTARION-DZIENNIK 1
//   test	<the test's path>	<number of questions>
//   uczen	<name>	<class>
//   ziarno	<seed of the order; empty: the test's order>
//   odp	<question>	<answer>	<milliseconds used>     (the test's own order; -1 unanswered)
//   czas	<milliseconds used>
//   koniec	<milliseconds used>
//
// A last line without its end (the crash came while it was written) is
// left out.
#pragma once

#include "model/Scoring.h"

#include <cstdint>
#include <string>

struct TJournalStart
{
    std::string TestPath;
    int QuestionCount = 0;
    std::string Name;
    std::string ClassName;
    std::string Seed;
};

struct TJournal
{
    TJournalStart Start;
    TChoices Choices;        // one per question, in the test's own order
    int LastQuestion = -1;   // the question answered last, or -1
    int64_t UsedMs = 0;      // the time used, as last recorded
    bool Finished = false;   // finished, though maybe not yet stored
};

std::string JournalStartText(const TJournalStart& start);
std::string JournalAnswerLine(int question, int answer, int64_t usedMs);
std::string JournalTimeLine(int64_t usedMs);
std::string JournalFinishLine(int64_t usedMs);

// Reads a journal; false when the text is no journal (another program's
// file, or one cut before its start was complete).
bool ReadJournal(const std::string& text, TJournal& journal);
