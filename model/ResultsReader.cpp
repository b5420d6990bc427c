#include "model/ResultsReader.h"

#include "model/Cp1250.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Lower case for ASCII and the Polish letters, which is all a header of a
// results file holds.
std::string Lower(std::string text)
{
    static const char* const kPolish[][2] = {
        {"\xC4\x84", "\xC4\x85"}, {"\xC4\x86", "\xC4\x87"}, {"\xC4\x98", "\xC4\x99"},
        {"\xC5\x81", "\xC5\x82"}, {"\xC5\x83", "\xC5\x84"}, {"\xC3\x93", "\xC3\xB3"},
        {"\xC5\x9A", "\xC5\x9B"}, {"\xC5\xB9", "\xC5\xBA"}, {"\xC5\xBB", "\xC5\xBC"}};
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const auto& letter : kPolish)
        for (size_t at = text.find(letter[0]); at != std::string::npos; at = text.find(letter[0], at + 2))
            text.replace(at, 2, letter[1]);
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A header name as it is compared: blanks around it and the case of its
// ASCII letters do not count.
std::string HeaderKey(const std::string& header)
{
    return Lower(TrimBlanks(header));
}

enum class TColumn { Time, Name, ClassName, Points, Maximum, Percent, Verdict, Choices, Extra };

TColumn ColumnOf(const std::string& header)
{
    const std::string key = HeaderKey(header);
    if (key == "data i godzina")
        return TColumn::Time;
    if (key == "imi\xc4\x99 i nazwisko")
        return TColumn::Name;
    if (key == "klasa")
        return TColumn::ClassName;
    if (key == "punkty")
        return TColumn::Points;
    if (key == "maksimum")
        return TColumn::Maximum;
    if (key == "procent")
        return TColumn::Percent;
    // The runner names the column for what the test's ranges give: a grade
    // or a pass/fail verdict.
    if (key == "ocena" || key == "werdykt" || key == "wynik" || key == "zaliczenie")
        return TColumn::Verdict;
    if (key == "odpowiedzi")
        return TColumn::Choices;
    return TColumn::Extra;
}

// UTF-16 little-endian, as a spreadsheet saves "Unicode text", in UTF-8;
// a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes)
{
    std::string utf8;
    const auto unit = [&bytes](size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[at])
                                     | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t character = unit(at);
        if (character >= 0xD800 && character < 0xDC00 && at + 3 < bytes.size()
            && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            character = 0x10000 + ((character - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (character >= 0xD800 && character < 0xE000) {
            character = 0xFFFD;
        }
        AppendUtf8(utf8, character);
    }
    return utf8;
}

// The file's text in UTF-8: without its byte order mark, from UTF-16 when
// it starts with that mark, and from Windows-1250 when it is no valid UTF-8
// (an older spreadsheet's "CSV").
std::string DecodedText(const std::string& bytes)
{
    if (bytes.compare(0, kBom.size(), kBom) == 0)
        return bytes.substr(kBom.size());
    if (bytes.compare(0, 2, "\xFF\xFE") == 0)
        return Utf16ToUtf8(bytes.substr(2));
    return IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
}

// The separator the header line uses most: ";" as the runner and a Polish
// spreadsheet write, "," or a tab as others do.
char SeparatorOf(const std::string& text)
{
    const std::string header = text.substr(0, text.find_first_of("\r\n"));
    char best = ';';
    long most = 0;
    for (char candidate : {';', ',', '\t'}) {
        const long count = std::count(header.begin(), header.end(), candidate);
        if (count > most) {
            best = candidate;
            most = count;
        }
    }
    return best;
}

// Splits the text into records of fields: quoted fields may hold the
// separator, doubled quotes and line breaks.
class TRecordReader
{
public:
    TRecordReader(const std::string& text, char separator, int firstLine)
        : m_text(text), m_separator(separator), m_line(firstLine)
    {
    }

    bool AtEnd() const { return m_at >= m_text.size(); }
    int Line() const { return m_line; }

    // The next record's fields; false with the reason when it is broken.
    bool Next(std::vector<std::string>& fields, std::string& reason)
    {
        fields.assign(1, std::string());
        bool quoted = false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (quoted) {
                if (c == '"' && m_at < m_text.size() && m_text[m_at] == '"') {
                    fields.back() += '"';
                    ++m_at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    CountLineEnd(c);
                    fields.back() += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == m_separator) {
                fields.emplace_back();
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && m_at < m_text.size() && m_text[m_at] == '\n')
                    ++m_at;
                ++m_line;
                return true;
            } else {
                fields.back() += c;
            }
        }
        if (quoted) {
            reason = "cudzys\xc5\x82\xc3\xb3w otwarty i niezamkni\xc4\x99ty do ko\xc5\x84" "ca pliku";
            return false;
        }
        return true;
    }

private:
    void CountLineEnd(char c)
    {
        if (c == '\n' || (c == '\r' && (m_at >= m_text.size() || m_text[m_at] != '\n')))
            ++m_line;
    }

    const std::string& m_text;
    const char m_separator;
    size_t m_at = 0;
    int m_line;
};

// A spreadsheet runs a text beginning like a formula; the runner puts an
// apostrophe before such texts, which is taken off here.
std::string Unguarded(const std::string& text)
{
    if (text.size() > 1 && text[0] == '\'' && std::string("=+-@\t\r").find(text[1]) != std::string::npos)
        return text.substr(1);
    return text;
}

bool ParseInteger(const std::string& text, int64_t& value)
{
    std::string digits = TrimBlanks(text);
    if (!digits.empty() && digits.back() == '%')
        digits = TrimBlanks(digits.substr(0, digits.size() - 1));
    if (digits.empty() || digits.size() > 18)
        return false;
    size_t at = digits[0] == '-' ? 1 : 0;
    if (at == digits.size())
        return false;
    for (size_t i = at; i < digits.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(digits[i])))
            return false;
    value = std::strtoll(digits.c_str(), nullptr, 10);
    return true;
}

bool AllEmpty(const std::vector<std::string>& fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& field) { return TrimBlanks(field).empty(); });
}

// Fills `row` from the fields of one record; false with the reason when a
// number column holds no number.
bool FillRow(TResultRow& row, const std::vector<std::string>& headers,
             const std::vector<std::string>& fields, std::string& reason)
{
    for (size_t i = 0; i < headers.size(); ++i) {
        const TColumn column = ColumnOf(headers[i]);
        const std::string value = column == TColumn::Choices ? fields[i] : Unguarded(fields[i]);
        int64_t* number = column == TColumn::Points    ? &row.Points
                        : column == TColumn::Maximum ? &row.Maximum
                        : column == TColumn::Percent ? &row.Percent
                                                     : nullptr;
        if (number && !ParseInteger(value, *number)) {
            reason = "w kolumnie \xe2\x80\x9e" + TrimBlanks(headers[i]) + "\xe2\x80\x9d nie ma liczby (\xe2\x80\x9e"
                   + value + "\xe2\x80\x9d)";
            return false;
        }
        switch (column) {
        case TColumn::Time: row.Time = TrimBlanks(value); break;
        case TColumn::Name: row.Name = value; break;
        case TColumn::ClassName: row.ClassName = value; break;
        case TColumn::Verdict: row.Verdict = value; break;
        case TColumn::Choices: row.Choices = TrimBlanks(value); break;
        case TColumn::Extra: row.Extra.emplace_back(TrimBlanks(headers[i]), value); break;
        default: break;
        }
    }
    return true;
}

// What makes two attempts the same: every value under its header, in an
// order that does not depend on the order of the columns. An empty value
// says no more than a missing column, so a file of fewer columns still
// matches.
std::string DuplicateKey(const std::vector<std::string>& headers, const std::vector<std::string>& fields)
{
    std::vector<std::string> pairs;
    for (size_t i = 0; i < headers.size(); ++i) {
        const std::string value = TrimBlanks(fields[i]);
        if (!value.empty())
            pairs.push_back(HeaderKey(headers[i]) + '\x1f' + value);
    }
    std::sort(pairs.begin(), pairs.end());
    std::string key;
    for (const std::string& pair : pairs)
        key += pair + '\x1e';
    return key;
}

} // namespace

std::string TResultRow::ExtraValue(const std::string& header) const
{
    for (const auto& column : Extra)
        if (HeaderKey(column.first) == HeaderKey(header))
            return column.second;
    return {};
}

void TResultsTable::AddFile(const std::string& bytes, const std::string& file)
{
    ++Files;
    std::string text = DecodedText(bytes);
    // Excel names its separator in a first line of its own: "sep=;".
    int skipped = 0;
    char separator = 0;
    if (Lower(text.substr(0, 4)) == "sep=" && text.size() > 4) {
        separator = text[4];
        const size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
        skipped = 1;
    }
    TRecordReader reader(text, separator ? separator : SeparatorOf(text), 1 + skipped);
    std::vector<std::string> headers;
    std::string reason;
    if (!reader.Next(headers, reason)
        || std::none_of(headers.begin(), headers.end(),
                        [](const std::string& h) { return ColumnOf(h) == TColumn::Choices; })) {
        Problems.push_back({file, 1 + skipped, "to nie jest plik wynik\xc3\xb3w: pierwszy wiersz nie ma kolumny "
                                     "\xe2\x80\x9eOdpowiedzi\xe2\x80\x9d"});
        return;
    }
    std::vector<std::string> fields;
    while (!reader.AtEnd()) {
        const int line = reader.Line();
        if (!reader.Next(fields, reason)) {
            Problems.push_back({file, line, reason});
            return;
        }
        if (AllEmpty(fields))
            continue;
        // Empty fields after the last column are what a spreadsheet leaves
        // of cells once filled; anything else out of place breaks the line.
        while (fields.size() > headers.size() && TrimBlanks(fields.back()).empty())
            fields.pop_back();
        if (fields.size() != headers.size()) {
            Problems.push_back({file, line,
                                std::string(fields.size() < headers.size() ? "za ma\xc5\x82o" : "za du\xc5\xbco")
                                    + " p\xc3\xb3l: " + std::to_string(fields.size()) + " zamiast "
                                    + std::to_string(headers.size())});
            continue;
        }
        TResultRow row;
        row.File = file;
        row.Line = line;
        if (!FillRow(row, headers, fields, reason)) {
            Problems.push_back({file, line, reason});
            continue;
        }
        if (!m_seen.insert(DuplicateKey(headers, fields)).second) {
            ++Duplicates;
            continue;
        }
        Rows.push_back(std::move(row));
    }
}

namespace {

// The index of "A" … "Z", "AA" …; -1 when the text is no such letters.
int IndexOfLetters(const std::string& letters)
{
    if (letters.empty() || letters.size() > 4)
        return -1;
    int value = 0;
    for (char c : letters) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper < 'A' || upper > 'Z')
            return -1;
        value = value * 26 + (upper - 'A' + 1);
    }
    return value - 1;
}

} // namespace

bool ChoicesFromLetters(const std::string& letters, const std::vector<int>& answerCounts,
                        std::vector<int>& choices, std::string& reason)
{
    choices.clear();
    const std::string all = TrimBlanks(letters);
    size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        const size_t end = std::min(all.find(',', start), all.size());
        const std::string letter = TrimBlanks(all.substr(start, end - start));
        const size_t question = choices.size();
        if (letter == "-" || letter.empty()) {
            choices.push_back(-1);
        } else {
            const int index = IndexOfLetters(letter);
            if (index < 0 || question >= answerCounts.size() || index >= answerCounts[question]) {
                reason = "odpowied\xc5\xba \xe2\x80\x9e" + letter + "\xe2\x80\x9d w pytaniu "
                       + std::to_string(question + 1)
                       + (question < answerCounts.size()
                              ? ", kt\xc3\xb3re ma odpowiedzi: " + std::to_string(answerCounts[question])
                              : std::string(", kt\xc3\xb3rego test nie ma"));
                return false;
            }
            choices.push_back(index);
        }
        start = end + 1;
    }
    if (choices.size() != answerCounts.size()) {
        reason = "odpowiedzi do " + std::to_string(choices.size()) + " pyta\xc5\x84, a test ma "
               + std::to_string(answerCounts.size());
        return false;
    }
    return true;
}
