/*
 * Writes the rows of a results file as CSV: a UTF-8 header with a byte order mark, fields joined
 * by semicolons and lines ended by CR LF. Each row is built column by column through FieldOf,
 * which quotes text and keeps typed text from being read as a formula. When a row is appended to
 * an existing file, ResultsCsvLineFor reads that file's header and follows its separator and
 * column order. VerdictColumnName chooses the verdict column's name from the test's ranges.
 */
#include "model/ResultsCsv.h"

#include "model/Cp1250.h"

#include <algorithm>
#include <cctype>
#include <vector>

const char* const kGradeColumn = "Ocena";
const char* const kVerdictColumn = "Wynik";

namespace {

const char kSeparator = ';';
const char* const kLineEnd = "\r\n";
const char* const kBom = "\xEF\xBB\xBF";

// The columns in the order a new file gets them; the verdict's name is
// given apart.
enum Column { TimeColumn, NameColumn, ClassColumn, PointsColumn, MaximumColumn, PercentColumn,
              VerdictColumn, ChoicesColumn, SeedColumn, SourceColumn, GroupColumn, SheetColumn,
              ColumnCount };
// The verdict's slot is null: the header takes that name from VerdictColumnName, and ColumnNamed
// accepts both possible names.
const char* const kColumnNames[ColumnCount] = {
    "Data i godzina", "Imi\xC4\x99 i nazwisko", "Klasa", "Punkty", "Maksimum", "Procent",
    nullptr, "Odpowiedzi", "Ziarno kolejno\xC5\x9B" "ci", "\xC5\xB9r\xC3\xB3" "d\xC5\x82o", "Grupa", "Karta"};

std::string FieldOf(const TResultRecord& record, int column, char separator)
{
    switch (column) {
    // Text a person typed gets the formula guard. The time and the choice letters do not, the
    // numbers are written as digits, and the seed is written as it stands.
    case TimeColumn: return CsvField(record.Time, false, separator);
    case NameColumn: return CsvField(record.Name, true, separator);
    case ClassColumn: return CsvField(record.ClassName, true, separator);
    case PointsColumn: return std::to_string(record.Points);
    case MaximumColumn: return std::to_string(record.Maximum);
    case PercentColumn: return std::to_string(record.Percent);
    case VerdictColumn: return CsvField(record.Verdict, true, separator);
    case ChoicesColumn: return CsvField(record.Choices, false, separator);
    case SeedColumn: return record.Seed;
    case SourceColumn: return CsvField(record.Source, true, separator);
    case GroupColumn: return CsvField(record.Group, true, separator);
    case SheetColumn: return CsvField(record.Sheet, true, separator);
    // An unknown column, -1 from ColumnNamed, gets an empty field.
    default: return {};
    }
}

std::string Join(const std::vector<std::string>& fields, char separator)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += fields[i];
    }
    return line + kLineEnd;
}

// The header's names, unquoted, split at `separator`.
std::vector<std::string> HeaderNames(const std::string& header, char separator)
{
    // The list starts with one empty name, so a header without separators gives one name. A quote
    // only toggles quoting and is dropped, so a doubled quote inside a name vanishes; only spaces
    // are trimmed.
    std::vector<std::string> names(1);
    bool quoted = false;
    for (char c : header) {
        if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            names.emplace_back();
        else
            names.back() += c;
    }
    for (std::string& name : names) {
        const size_t first = name.find_first_not_of(' ');
        const size_t last = name.find_last_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    }
    return names;
}

int ColumnNamed(const std::string& name)
{
    // Either verdict name maps to the verdict column, so a file headed by the other name still
    // gets its verdict.
    if (name == kGradeColumn || name == kVerdictColumn)
        return VerdictColumn;
    for (int column = 0; column < ColumnCount; ++column)
        if (kColumnNames[column] && name == kColumnNames[column])
            return column;
    return -1;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A Polish school grade in words, as its abbreviation, or as a digit 1–6
// with an optional + or −.
bool LooksLikeGrade(const std::string& cp1250Text)
{
    // Only ASCII letters are lowered; non-ASCII bytes stay as they are.
    std::string text = LowerAscii(Cp1250ToUtf8(cp1250Text));
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    text = text.substr(first);
    static const char* const kWords[] = {
        "celuj\xC4\x85" "cy", "bardzo dobry", "dobry", "dostateczny", "dopuszczaj\xC4\x85" "cy",
        "niedostateczny", "mierny", "ocena", "cel", "bdb", "db", "dst", "dop", "dps", "ndst", "nd"};
    for (const char* word : kWords) {
        const std::string prefix = word;
        // A whole word: "dobrze" is a verdict, "dobry" a grade.
        if (text.compare(0, prefix.size(), prefix) == 0
            && (text.size() == prefix.size()
                || !(std::isalpha(static_cast<unsigned char>(text[prefix.size()]))
                     || static_cast<unsigned char>(text[prefix.size()]) >= 0x80)))
            return true;
    }
    // Example: "4+" and "5 -" pass, while "10" fails because its "0" is not a sign or a space.
    return text[0] >= '1' && text[0] <= '6'
           && (text.size() == 1 || text.find_first_not_of("+- ", 1) == std::string::npos);
}

} // namespace

std::string CsvField(const std::string& text, bool typed, char separator)
{
    std::string value = text;
    // A typed value starting with one of these characters gets a leading apostrophe, so a
    // spreadsheet shows it as text instead of evaluating it.
    if (typed && !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos)
        value.insert(value.begin(), '\'');
    // A value is quoted only when it holds a quote, CR, LF or the separator, and quotes inside it
    // are doubled. Example: a"b;c becomes "a""b;c".
    if (value.find_first_of(std::string("\"\r\n") + separator) == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string VerdictColumnName(const TTest& test)
{
    // More than two ranges are taken as grades without reading their descriptions; below, null
    // ranges are skipped.
    if (test.Ranges.size() > 2)
        return kGradeColumn;
    const bool grades = std::any_of(test.Ranges.begin(), test.Ranges.end(), [](const auto& range) {
        return range && LooksLikeGrade(range->Description);
    });
    return grades ? kGradeColumn : kVerdictColumn;
}

std::string ResultsFileName(const std::string& testName)
{
    return testName + " \xE2\x80\x93 wyniki.csv";
}

std::string ResultsCsvHeader(const std::string& verdictColumn)
{
    std::vector<std::string> names;
    for (int column = 0; column < ColumnCount; ++column)
        names.push_back(column == VerdictColumn ? verdictColumn : kColumnNames[column]);
    // Only the header carries the byte order mark.
    return kBom + Join(names, kSeparator);
}

std::string ResultsCsvLine(const TResultRecord& record)
{
    std::vector<std::string> fields;
    for (int column = 0; column < ColumnCount; ++column)
        fields.push_back(FieldOf(record, column, kSeparator));
    return Join(fields, kSeparator);
}

std::string ResultsCsvLineFor(const std::string& headerLine, const TResultRecord& record)
{
    std::string header = headerLine;
    // The byte order mark is three bytes long.
    if (header.compare(0, 3, kBom) == 0)
        header.erase(0, 3);
    while (!header.empty() && (header.back() == '\n' || header.back() == '\r'))
        header.pop_back();
    // The file's own separator: a spreadsheet saving it again may have
    // chosen the comma.
    const char separator =
        header.find(kSeparator) == std::string::npos && header.find(',') != std::string::npos
            ? ','
            : kSeparator;
    const std::vector<std::string> names = HeaderNames(header, separator);
    std::vector<std::string> fields;
    bool known = false;
    for (const std::string& name : names) {
        const int column = ColumnNamed(name);
        known = known || column >= 0;
        fields.push_back(FieldOf(record, column, separator));
    }
    // A header that names no known column gets the standard line instead.
    return known ? Join(fields, separator) : ResultsCsvLine(record);
}

std::string ChoiceLetters(const TChoices& choices)
{
    std::string letters;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            letters += ',';
        // An unanswered question shows as "-". The letters are joined by commas, so in a
        // comma-separated file CsvField quotes the whole field.
        letters += choices[i] < 0 ? std::string("-") : AnswerLetter(choices[i]);
    }
    return letters;
}
