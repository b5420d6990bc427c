/*
 * Reads and writes the semicolon-separated CSV used by class lists and results files. Fields is
 * the single tokenizer: it reads one line from `at`, keeps quoted text with doubled quotes inside,
 * drops carriage returns and leaves `at` past the newline, so callers loop until the end.
 * ReadClassList and SheetsInResults read rows this way. SheetRecord scores a collected sheet into
 * a record, and ResultsLineFor lays that record's CSV line out in the columns of an existing
 * file's header.
 */
#include "scan/SheetResults.h"

#include "model/Cp1250.h"

#include <sstream>

namespace {

// The fields of one CSV line (";", quotes doubled), and where it ends.
std::vector<std::string> Fields(const std::string& bytes, size_t& at)
{
    // Starts with one empty field, so a blank line yields one empty field rather than none.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (quoted) {
            if (c == '"' && at + 1 < bytes.size() && bytes[at + 1] == '"')
                fields.back() += bytes[++at];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            fields.emplace_back();
        } else if (c == '\n') {
            ++at;
            break;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> Header(const std::string& bytes, size_t& at)
{
    // Skips a UTF-8 byte order mark before the header.
    at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return Fields(bytes, at);
}

std::string TwoDigits(const std::string& number)
{
    return number.size() == 1 ? "0" + number : number;
}

} // namespace

std::map<std::string, std::string> ReadClassList(const std::string& bytes)
{
    // Text that is not valid UTF-8 is taken as Windows-1250.
    const std::string text = IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
    std::map<std::string, std::string> names;
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        const std::vector<std::string> fields = Fields(text, at);
        // Fields has already moved `at` past this line, so skipping it cannot loop forever.
        if (fields.size() < 2)
            continue;
        const std::string number = Trim(fields[0]);
        int32_t value = 0;
        // Only numbers 0–99 are kept. "7" and "07" both become the key "07", and a later line with
        // the same number replaces the earlier name.
        if (TryParseInt(number, value) && value >= 0 && value < 100)
            names[TwoDigits(std::to_string(value))] = Trim(fields[1]);
    }
    return names;
}

TResultRecord SheetRecord(const TTest& test, const TSheetAnswers& sheet,
                          const std::map<std::string, std::string>& classList,
                          const std::string& time)
{
    const std::vector<TAskedQuestion> asked = QuestionsToAsk(test);
    // -1 marks an unanswered question. Only questions read with exactly one letter get a choice,
    // and numbers beyond the asked questions are ignored.
    TChoices choices(asked.size(), -1);
    for (const auto& [question, answer] : sheet.Questions)
        if (question < int(choices.size()) && answer.TestAnswers.size() == 1)
            choices[size_t(question)] = answer.TestAnswers.front();
    const TScore score = ScoreAttempt(test, asked, choices);
    TResultRecord record;
    record.Time = time;
    const auto listed = classList.find(sheet.Student);
    // The name comes from the class list, otherwise it is "nr" and the number, or empty when no
    // number was read.
    record.Name = listed != classList.end() ? listed->second
                : sheet.Student.empty()     ? std::string()
                                            : "nr " + sheet.Student;
    record.Points = score.Points;
    record.Maximum = score.Maximum;
    record.Percent = score.Percent;
    record.Verdict = score.Range ? Cp1250ToUtf8(score.Range->Description) : std::string();
    record.Choices = ChoiceLetters(choices);
    record.Source = "karta";
    record.Group = std::string(1, sheet.Group);
    record.Sheet = sheet.Id;
    return record;
}

std::set<std::string> SheetsInResults(const std::string& bytes)
{
    size_t at = 0;
    const std::vector<std::string> header = Header(bytes, at);
    std::set<std::string> sheets;
    size_t column = 0;
    // Without a "Karta" column, `column` equals the header size, so no row is read and the set
    // stays empty.
    while (column < header.size() && header[column] != "Karta")
        ++column;
    while (column < header.size() && at < bytes.size()) {
        const std::vector<std::string> fields = Fields(bytes, at);
        if (column < fields.size() && !fields[column].empty())
            sheets.insert(fields[column]);
    }
    return sheets;
}

std::string ResultsLineFor(const std::string& bytes, const TResultRecord& record)
{
    const std::string line = ResultsCsvLine(record);
    if (bytes.empty())
        return line;
    size_t at = 0;
    const std::vector<std::string> ours = Header(ResultsCsvHeader(), at);
    at = 0;
    const std::vector<std::string> theirs = Header(bytes, at);
    // A file with our own header takes the line unchanged.
    if (theirs == ours)
        return line;
    // The raw fields, quoting kept, so that they go over as they are.
    std::vector<std::string> raw(1);
    bool quoted = false;
    // Stops before the line's last two characters; the result ends with its own "\r\n".
    for (size_t i = 0; i + 2 < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        if (line[i] == ';' && !quoted)
            raw.emplace_back();
        else
            raw.back() += line[i];
    }
    std::string result;
    for (size_t column = 0; column < theirs.size(); ++column) {
        if (column > 0)
            result += ';';
        // Each of the file's columns gets our field of the same name, or stays empty when we have
        // none.
        for (size_t mine = 0; mine < ours.size(); ++mine)
            if (ours[mine] == theirs[column] && mine < raw.size())
                result += raw[mine];
    }
    return result + "\r\n";
}
