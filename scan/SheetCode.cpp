/*
 * Builds and parses the text of a sheet's code: eight fields separated by colons. They are the
 * prefix, fingerprint, group, copy, page/count, paper, first number and the questions. Each
 * question is written as its base-36 test index, a dash and one digit per printed answer, and the
 * questions are joined by dots. SheetFingerprint hashes the title and each asked question's answer
 * scores with 64-bit FNV-1a. DecodeSheetCode fills the page only when every field parses.
 */
#include "scan/SheetCode.h"

#include "model/Scoring.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace {

const char* const kPrefix = "TS1";

// With the length in front, "ab" is hashed as 2:ab, so hashing "ab" then "c" differs from hashing
// "a" then "bc".
void HashInto(uint64_t& hash, const std::string& text)
{
    // FNV-1a, with the length first so that texts stay apart.
    const std::string bytes = std::to_string(text.size()) + ':' + text;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
}

// getline gives no empty last part after a trailing separator, so one is added. This way "a:b:"
// gives three parts and keeps the field count right.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

bool ToInt(const std::string& text, int base, int& value)
{
    // Refuses an empty text or one longer than six characters, a negative value, and trailing
    // characters such as "12x". A value too large for int makes stoi throw, and that ends in
    // false.
    if (text.empty() || text.size() > 6)
        return false;
    try {
        size_t used = 0;
        value = std::stoi(text, &used, base);
        return used == text.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the digits from the least significant one, inserting each at the front: 0 gives "0", and
// 37 gives "11".
std::string Base36(int value)
{
    const char* const digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 36]);
        value /= 36;
    } while (value > 0);
    return text;
}

bool DecodeQuestion(const std::string& text, TSheetQuestion& question)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos || !ToInt(text.substr(0, dash), 36, question.TestQuestion))
        return false;
    question.Answers.clear();
    // Each answer index takes exactly one decimal digit; any other character rejects the whole
    // code.
    for (char c : text.substr(dash + 1)) {
        if (c < '0' || c > '9')
            return false;
        question.Answers.push_back(c - '0');
    }
    return question.Answers.size() <= size_t(kMaxAnswers);
}

} // namespace

std::string SheetFingerprint(const TTest& test)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    HashInto(hash, test.Title);
    // Only the title, the number of asked questions and their answers' scores enter the hash, in
    // the order QuestionsToAsk gives them; the questions' texts do not.
    for (const TAskedQuestion& question : QuestionsToAsk(test)) {
        HashInto(hash, "Q");
        for (const TAnswer* answer : question.Answers)
            HashInto(hash, std::to_string(answer->Score));
    }
    char text[17];
    // %016llX pads the hash to sixteen uppercase hex digits, which matches the length
    // DecodeSheetCode requires.
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return text;
}

std::string EncodeSheetCode(const TSheetPage& page)
{
    // For example, group B, copy 3, page 1 of 2, A4, first number 1 and questions 5 and 12 give
    // TS1, the fingerprint, then B:3:1/2:A:1:5-201.C-10.
    std::string text = std::string(kPrefix) + ':' + page.Fingerprint + ':' + page.Group + ':'
                     + std::to_string(page.Copy) + ':' + std::to_string(page.Page) + '/'
                     + std::to_string(page.PageCount) + ':' + (page.Paper == TPaper::A4 ? 'A' : 'L')
                     + ':' + std::to_string(page.FirstNumber) + ':';
    for (size_t i = 0; i < page.Questions.size(); ++i) {
        if (i > 0)
            text += '.';
        text += Base36(page.Questions[i].TestQuestion) + '-';
        for (int answer : page.Questions[i].Answers)
            text += char('0' + answer);
    }
    return text;
}

bool DecodeSheetCode(const std::string& text, TSheetPage& page)
{
    const std::vector<std::string> fields = Split(text, ':');
    // Requires exactly eight fields (the question list holds no colons), the prefix, a
    // sixteen-character fingerprint, one capital letter for the group, and A or L for the paper.
    if (fields.size() != 8 || fields[0] != kPrefix || fields[1].size() != 16 || fields[2].size() != 1
        || fields[2][0] < 'A' || fields[2][0] > 'Z' || (fields[5] != "A" && fields[5] != "L"))
        return false;
    TSheetPage read;
    read.Fingerprint = fields[1];
    read.Group = fields[2][0];
    read.Paper = fields[5] == "A" ? TPaper::A4 : TPaper::Letter;
    const size_t slash = fields[4].find('/');
    // The page must lie between 1 and PageCount, so 2/1 is refused.
    if (slash == std::string::npos || !ToInt(fields[3], 10, read.Copy)
        || !ToInt(fields[4].substr(0, slash), 10, read.Page)
        || !ToInt(fields[4].substr(slash + 1), 10, read.PageCount)
        || !ToInt(fields[6], 10, read.FirstNumber) || read.Page < 1 || read.Page > read.PageCount)
        return false;
    // An empty last field is a page with no rows.
    if (!fields[7].empty()) {
        for (const std::string& entry : Split(fields[7], '.')) {
            TSheetQuestion question;
            if (!DecodeQuestion(entry, question))
                return false;
            read.Questions.push_back(std::move(question));
        }
    }
    // The page is written only after every field has parsed, so a failed decode leaves the
    // caller's page untouched.
    page = std::move(read);
    return true;
}
