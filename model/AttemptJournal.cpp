/*
 * Builds the journal's lines as text, so each event can be appended on its own, and reads a whole
 * journal back into a TJournal. The start block is written once, then answer, time and finish
 * lines follow. ReadJournal replays the lines in order, so later lines overwrite earlier values,
 * and it ignores any line it cannot parse.
 */
#include "model/AttemptJournal.h"

#include <vector>

namespace {

const char* const kMagic = "TESTARION-DZIENNIK 1";

// Tabs and line breaks would split the journal's fields and lines.
std::string Clean(const std::string& text)
{
    std::string clean = text;
    for (char& c : clean)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return clean;
}

std::vector<std::string> Fields(const std::string& line)
{
    // Starts with one empty field, so even an empty line yields f[0] and the reader can index it
    // without a check.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool ReadNumber(const std::string& text, int64_t& number)
{
    // At most 18 characters keeps std::stoll within int64_t. Only an optional leading minus
    // followed by digits is accepted, so "-", "+5" and " 5" are refused.
    if (text.empty() || text.size() > 18)
        return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos)
        return false;
    number = std::stoll(text);
    return true;
}

} // namespace

std::string JournalStartText(const TJournalStart& start)
{
    return std::string(kMagic) + "\n"
         + "test\t" + Clean(start.TestPath) + "\t" + std::to_string(start.QuestionCount) + "\n"
         + "uczen\t" + Clean(start.Name) + "\t" + Clean(start.ClassName) + "\n"
         + "ziarno\t" + Clean(start.Seed) + "\n";
}

std::string JournalAnswerLine(int question, int answer, int64_t usedMs)
{
    return "odp\t" + std::to_string(question) + "\t" + std::to_string(answer) + "\t"
         + std::to_string(usedMs) + "\n";
}

std::string JournalTimeLine(int64_t usedMs)
{
    return "czas\t" + std::to_string(usedMs) + "\n";
}

std::string JournalFinishLine(int64_t usedMs)
{
    return "koniec\t" + std::to_string(usedMs) + "\n";
}

bool ReadJournal(const std::string& text, TJournal& journal)
{
    journal = TJournal();
    bool haveTest = false;
    bool haveStudent = false;
    size_t start = 0;
    for (int number = 0;; ++number) {
        const size_t end = text.find('\n', start);
        // A last piece without its newline is never read, which drops a line cut off while it was
        // being written.
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (number == 0) {
            // The first line is compared whole, so one ending in a carriage return does not count
            // as a journal.
            if (line != kMagic)
                return false;
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        int64_t a = 0;
        int64_t b = 0;
        int64_t c = 0;
        if (f[0] == "test" && f.size() == 3 && ReadNumber(f[2], a) && a >= 0 && a <= 1000000) {
            journal.Start.TestPath = f[1];
            journal.Start.QuestionCount = static_cast<int>(a);
            // Resets every question to unanswered (-1), dropping any answers read before it.
            // Before any test line Choices is empty, so answer lines are ignored.
            journal.Choices.assign(static_cast<size_t>(a), -1);
            haveTest = true;
        } else if (f[0] == "uczen" && f.size() == 3) {
            journal.Start.Name = f[1];
            journal.Start.ClassName = f[2];
            haveStudent = true;
        } else if (f[0] == "ziarno" && f.size() == 2) {
            journal.Start.Seed = f[1];
        } else if (f[0] == "odp" && f.size() == 4 && ReadNumber(f[1], a) && ReadNumber(f[2], b)
                   && ReadNumber(f[3], c) && a >= 0 && a < static_cast<int64_t>(journal.Choices.size())
                   && b >= -1 && b < 1000000) {
            // Example: "odp\t3\t1\t45000" sets Choices[3] to 1, LastQuestion to 3 and UsedMs to
            // 45000. A later line for question 3 overwrites it.
            journal.Choices[static_cast<size_t>(a)] = static_cast<int>(b);
            journal.LastQuestion = static_cast<int>(a);
            journal.UsedMs = c;
        } else if ((f[0] == "czas" || f[0] == "koniec") && f.size() == 2 && ReadNumber(f[1], a)) {
            journal.UsedMs = a;
            // Once a finish line is seen, Finished stays true even if a time line follows.
            journal.Finished = journal.Finished || f[0] == "koniec";
        }
    }
    return haveTest && haveStudent;
}
