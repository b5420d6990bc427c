/*
 * Shared text handling for the exchange formats. It converts the model's Windows-1250 texts with
 * CR LF breaks to and from UTF-8 with LF breaks, reduces HTML question texts to plain text, names
 * questions, and reports what an import had to skip or change. TakeReadQuestion turns one
 * TReadQuestion into a test question and records the skips and losses in the report, and ScoringOf
 * summarises a question's scores for the format checks.
 */
#include "model/ExchangeText.h"

#include "model/Answers.h"
#include "model/Cp1250.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace exchange {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The number of characters (not bytes) of UTF-8 text.
size_t CharacterCount(const std::string& utf8)
{
    size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& utf8, size_t count)
{
    size_t at = 0;
    for (size_t seen = 0; at < utf8.size(); ++at) {
        // Stops at the lead byte of character count+1, so a multi-byte character is never split.
        // For "ąb" and a count of 1, the result is "ą".
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return utf8.substr(0, at);
}

// The named references a platform's editor writes into question texts.
struct TNamedEntity
{
    const char* Name;
    unsigned long Code;
};
constexpr TNamedEntity kNamedEntities[] = {
    {"amp", '&'},       {"lt", '<'},         {"gt", '>'},        {"quot", '"'},
    {"apos", '\''},     {"nbsp", 0xA0},      {"ndash", 0x2013},  {"mdash", 0x2014},
    {"hellip", 0x2026}, {"laquo", 0xAB},     {"raquo", 0xBB},    {"bdquo", 0x201E},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},   {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"euro", 0x20AC},    {"copy", 0xA9},     {"reg", 0xAE},
    {"deg", 0xB0},      {"times", 0xD7},     {"divide", 0xF7},   {"plusmn", 0xB1},
    {"middot", 0xB7},   {"sect", 0xA7},      {"oacute", 0xF3},   {"Oacute", 0xD3},
    {"shy", 0xAD},      {"bull", 0x2022},    {"minus", 0x2212},  {"le", 0x2264},
    {"ge", 0x2265},     {"ne", 0x2260},      {"sup2", 0xB2},     {"sup3", 0xB3},
    {"frac12", 0xBD},   {"micro", 0xB5},     {"alpha", 0x3B1},   {"beta", 0x3B2},
    {"pi", 0x3C0},      {"Delta", 0x394},    {"uuml", 0xFC},     {"ouml", 0xF6},
    {"auml", 0xE4},     {"eacute", 0xE9},    {"aacute", 0xE1},   {"szlig", 0xDF},
};

// The character of the reference between "&" and ";" (`name` without
// either), or false when it names none.
bool ResolveEntity(const std::string& name, unsigned long& code)
{
    // Numeric references: "#65" and "#x41" both give 'A'. More than eight digits, zero, surrogates
    // and values past U+10FFFF are refused.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return false;
        for (const char c : digits) {
            const bool digit = c >= '0' && c <= '9';
            const bool hexDigit = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!(hex ? hexDigit : digit))
                return false;
        }
        code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    }
    // Names are matched case-sensitively, which is how "Oacute" and "oacute" give different
    // letters.
    for (const TNamedEntity& entity : kNamedEntities) {
        if (name == entity.Name) {
            code = entity.Code;
            return true;
        }
    }
    return false;
}

// The lower-cased name of the tag starting at `text[at]` == '<', without "/".
std::string TagName(const std::string& text, size_t at, size_t end)
{
    size_t from = at + 1;
    // A closing tag gets the same name as its opening one: "</P>" and "<p>" both give "p", while
    // "<!--" gives an empty name.
    if (from < end && text[from] == '/')
        ++from;
    std::string name;
    for (; from < end && std::isalnum(static_cast<unsigned char>(text[from])); ++from)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[from])));
    return name;
}

bool BreaksLine(const std::string& tag)
{
    static const char* const kBlocks[] = {"br", "p", "div", "li", "tr", "h1", "h2", "h3",
                                          "h4", "h5", "h6", "ul", "ol", "table", "blockquote"};
    for (const char* block : kBlocks) {
        if (tag == block)
            return true;
    }
    return false;
}

} // namespace

std::string ToUtf8Text(const std::string& cp1250)
{
    std::string unified;
    unified.reserve(cp1250.size());
    // A CR LF pair and a lone CR each become one LF before the code page is converted.
    for (size_t i = 0; i < cp1250.size(); ++i) {
        if (cp1250[i] == '\r') {
            if (i + 1 < cp1250.size() && cp1250[i + 1] == '\n')
                ++i;
            unified += '\n';
        } else {
            unified += cp1250[i];
        }
    }
    return Cp1250ToUtf8(unified);
}

std::string FromUtf8Text(const std::string& utf8)
{
    // The code page is converted first, so the line-break and control checks run on the
    // Windows-1250 bytes, where these values equal ASCII.
    const std::string bytes = Utf8ToCp1250(utf8);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            // CR LF, a lone CR and a lone LF all become CR LF, the model's line break.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else if (static_cast<unsigned char>(bytes[i]) < 0x20 && bytes[i] != '\t') {
            // No format can carry a control character back out, XML not at all.
            text += '?';
        } else {
            text += bytes[i];
        }
    }
    return text;
}

std::string OnOneLine(const std::string& utf8)
{
    std::string line;
    line.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            line += ' ';
        } else {
            line += utf8[i];
        }
    }
    return line;
}

std::string TrimSpace(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string QuestionName(const std::string& utf8Text, int number)
{
    constexpr size_t kLongest = 60;
    std::vector<std::string> words;
    std::string word;
    for (const char c : utf8Text + ' ') {
        if (!IsSpace(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    std::string name;
    for (const std::string& next : words) {
        const std::string longer = name.empty() ? next : name + ' ' + next;
        // Whole words are added while the name stays within 60 characters; the first word that
        // would exceed it ends the name.
        if (CharacterCount(longer) > kLongest)
            break;
        name = longer;
    }
    // A first word longer than a whole name is cut.
    if (name.empty() && !words.empty())
        name = FirstCharacters(words.front(), kLongest);
    // A text with no words gives "Pytanie " followed by the number.
    return name.empty() ? "Pytanie " + std::to_string(number) : name;
}

TScoring ScoringOf(const TQuestion& question)
{
    TScoring scoring;
    for (size_t i = 0; i < question.Answers.size(); ++i) {
        const int32_t score = question.Answers[i]->Score;
        scoring.PositiveCount += score > 0;
        // Tracks the first highest score and how many answers share it. Example: scores 1, 0, 1
        // give PositiveCount 2, Highest 1, BestIndex 0 and BestCount 2. All-zero scores make every
        // answer best.
        if (scoring.BestIndex < 0 || score > scoring.Highest) {
            scoring.Highest = score;
            scoring.BestIndex = static_cast<int>(i);
            scoring.BestCount = 1;
        } else if (score == scoring.Highest) {
            ++scoring.BestCount;
        }
    }
    return scoring;
}

namespace {

// The shortest text of a number rounded to `decimals` places: "50",
// "33.33333"; `point` stands between the whole and the fraction.
std::string ShortestDecimal(double value, int decimals, char point)
{
    char text[48];
    // The value is rounded to the given number of places first. Then trailing zeros and a bare
    // point are removed, so 50.00000 becomes "50".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shortest = text;
    while (shortest.back() == '0')
        shortest.pop_back();
    if (shortest.back() == '.')
        shortest.pop_back();
    for (char& c : shortest)
        c = c == '.' ? point : c;
    return shortest;
}

} // namespace

std::string Percent(int32_t score, int32_t highest)
{
    // A score of 0 or below, or a highest score that is not positive, gives "0".
    if (score <= 0 || highest <= 0)
        return "0";
    // Example: 1 of 3 gives 33.33333 to five places, and 1 of 2 gives "50".
    return ShortestDecimal(100.0 * score / highest, 5, '.');
}

std::string DecodeFileText(const std::string& bytes)
{
    // compare clamps to the text's length, so a text shorter than three bytes simply has no mark.
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::string text = bom ? bytes.substr(3) : bytes;
    // Anything that is not valid UTF-8 throughout is taken as Windows-1250, so a single bad byte
    // reinterprets the whole file.
    if (!IsValidUtf8(text))
        text = Cp1250ToUtf8(text);
    return text;
}

std::string DecodeEntities(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '&') {
            // References are short; a far ";" belongs to other text, and
            // is not searched for at all.
            const size_t near = std::string_view(text).substr(at + 1, 12).find(';');
            // near counts from the character after "&", so it is shifted to a position in text.
            const size_t semicolon = near == std::string_view::npos ? near : at + 1 + near;
            unsigned long code = 0;
            if (semicolon != std::string::npos
                && ResolveEntity(text.substr(at + 1, semicolon - at - 1), code)) {
                // Decoded output is never decoded again, so "&amp;lt;" gives the text "&lt;".
                AppendUtf8(decoded, static_cast<char32_t>(code));
                at = semicolon;
                continue;
            }
        }
        // An unknown or unterminated reference is kept byte for byte, starting with its "&".
        decoded += text[at];
    }
    return decoded;
}

std::string HtmlToPlain(const std::string& html)
{
    std::string plain;
    plain.reserve(html.size());
    bool pendingSpace = false;
    // The next ">" is looked for again only once passed, so a text of many
    // "<" and no ">" is still read in one pass.
    size_t close = 0;
    for (size_t at = 0; at < html.size(); ++at) {
        const char c = html[at];
        if (c == '<') {
            // A "<" not opening a tag ("a < b") is text.
            const char next = at + 1 < html.size() ? html[at + 1] : ' ';
            // close is looked up again only when the current "<" lies at or after it. Once no ">"
            // remains, it stays npos.
            if (close != std::string::npos && close <= at)
                close = html.find('>', at);
            // A "<" followed by a letter, "/" or "!" starts a tag only when a ">" follows.
            // Everything up to that ">" is dropped.
            if (close != std::string::npos
                && (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!')) {
                if (BreaksLine(TagName(html, at, close))) {
                    // A block tag gives at most one line break, and none at the very start, and it
                    // cancels a pending space.
                    if (!plain.empty() && plain.back() != '\n')
                        plain += '\n';
                    pendingSpace = false;
                }
                at = close;
                continue;
            }
        }
        // Runs of whitespace collapse to one space. The space is written only before the next
        // visible character and never after a line break.
        if (IsSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !plain.empty() && plain.back() != '\n')
            plain += ' ';
        pendingSpace = false;
        plain += c;
    }
    // A non-breaking space of an editor is an ordinary one in plain text.
    std::string decoded = DecodeEntities(plain);
    // The UTF-8 form of U+00A0 is replaced in place, and the search resumes after the inserted
    // space.
    for (size_t at = decoded.find("\xC2\xA0"); at != std::string::npos; at = decoded.find("\xC2\xA0", at))
        decoded.replace(at, 2, " ");
    return TrimSpace(decoded);
}

std::vector<std::string> MediaIn(const std::string& html)
{
    bool image = false;
    bool sound = false;
    // Every "<" is examined, even one inside text. Each kind of media is reported once, however
    // often it appears.
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::string tag = TagName(html, at, html.size());
        image = image || tag == "img" || tag == "svg";
        sound = sound || tag == "audio" || tag == "video" || tag == "object" || tag == "embed"
                || tag == "iframe";
    }
    std::vector<std::string> media;
    if (image)
        media.push_back("usunięto obrazy");
    if (sound)
        media.push_back("usunięto dźwięki i filmy");
    return media;
}

std::string ListedName(const TReadQuestion& read, int number)
{
    // A name given in the file is used when it holds more than whitespace; otherwise the
    // question's first words are used.
    const std::string own = TrimSpace(OnOneLine(read.Name));
    return own.empty() ? QuestionName(read.Text, number) : own;
}

void SkipQuestion(TImportReport& report, int number, const std::string& name, const std::string& why)
{
    report.Skipped.push_back({number, name, why});
}

void TakeReadQuestion(TTest& test, const TReadQuestion& read, int number, TImportReport& report)
{
    const std::string name = ListedName(read, number);
    // Questions with more than 10 answers are skipped before anything is added to the test.
    if (read.Answers.size() > kMostImportedAnswers) {
        SkipQuestion(report, number, name,
                     "więcej niż " + std::to_string(kMostImportedAnswers) + " odpowiedzi ("
                         + std::to_string(read.Answers.size()) + ")");
        return;
    }
    TQuestion* question = test.AddQuestion();
    question->Text = FromUtf8Text(read.Text);
    // Cleared so the question holds exactly the read answers, whatever AddQuestion put into it.
    question->Answers.clear();
    question->AnswerCount = 0;
    // The question text and all its answers are joined, so each changed character is reported once
    // for the whole question.
    std::string everything = read.Text;
    for (size_t i = 0; i < read.Answers.size(); ++i) {
        TAnswer* answer = question->AddAnswer();
        answer->Text = FromUtf8Text(read.Answers[i]);
        // Only the answer at read.Correct scores 1. A Correct of -1 or out of range leaves every
        // answer at 0.
        answer->Score = static_cast<int>(i) == read.Correct ? 1 : 0;
        everything += read.Answers[i];
    }

    std::vector<std::string> losses = read.Losses;
    std::string lost;
    std::string lookAlikes;
    for (const TCp1250Change& change : Cp1250ChangesOf(everything)) {
        // Characters with no look-alike are listed separated by spaces. The rest are listed as
        // pairs of the character and what it was written as.
        if (change.WrittenAs == "?")
            lost += (lost.empty() ? "" : " ") + change.Character;
        else
            lookAlikes += (lookAlikes.empty() ? "„" : ", „") + change.Character + "” jako „" + change.WrittenAs + "”";
    }
    if (!lost.empty())
        losses.push_back("znaki „" + lost + "” zastąpiono przez „?”");
    if (!lookAlikes.empty())
        losses.push_back("zapisano " + lookAlikes);
    // A question taken without any loss leaves no entry in Losses.
    if (losses.empty())
        return;
    std::string why;
    for (const std::string& loss : losses)
        why += (why.empty() ? "" : "; ") + loss;
    report.Losses.push_back({number, name, why});
}

std::string PartialCreditLoss(const std::vector<double>& percents)
{
    std::string listed;
    for (const double percent : percents) {
        // Full credit and zero, each within 0.0001, are not partial credit and are left out of the
        // list.
        if (percent >= 99.9999 || (percent > -0.0001 && percent < 0.0001))
            continue;
        // Polish writes a decimal comma.
        listed += (listed.empty() ? "" : ", ") + ShortestDecimal(percent, 2, ',') + " %";
    }
    // Example: 50 and 33.333 give "(50 %, 33,33 %)". With nothing listed the result is empty,
    // which means no loss.
    return listed.empty() ? std::string() : "punktację częściową odpowiedzi (" + listed + ") zamieniono na 0";
}

std::string LastCategoryName(const std::string& path)
{
    // Split at single slashes; "//" stands for "/" inside a name.
    std::string name;
    // Example: "Top/A//B" gives "A/B", while a path ending in a single "/" gives an empty name.
    for (size_t at = 0; at < path.size(); ++at) {
        if (path[at] != '/') {
            name += path[at];
        } else if (at + 1 < path.size() && path[at + 1] == '/') {
            name += '/';
            ++at;
        } else {
            name.clear();
        }
    }
    return TrimSpace(name);
}

} // namespace exchange
