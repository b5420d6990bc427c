// GIFT: "::name:: text {=right ~wrong ~%50%partly right}", questions parted
// by a blank line, the characters ~ = # { } : and \ written after a "\".
#include "model/Exchange.h"
#include "model/ExchangeText.h"

#include <cstdlib>

namespace exchange {

namespace {

// The characters GIFT writes after a backslash; Escape and Unescape both use this one list, so the
// two directions stay matched.
constexpr const char* kSpecial = "~=#{}:\\";

std::string Escape(const std::string& utf8)
{
    std::string escaped;
    // Reserves about one extra byte per eight characters for added backslashes; the string still
    // grows if more are needed.
    escaped.reserve(utf8.size() + utf8.size() / 8);
    for (const char c : utf8) {
        // A newline becomes the two characters "\n", so a question stays on one line and a blank
        // line can still part questions; Unescape turns it back.
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (std::string_view(kSpecial).find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The text prefixes that name the markup of a question's text.
const char* const kFormats[] = {"[html]", "[moodle]", "[plain]", "[markdown]"};

// The known markup prefix at the start of a text, or empty.
std::string FormatPrefix(const std::string& text)
{
    // A text shorter than a prefix compares only its own length and so never matches.
    for (const char* format : kFormats) {
        if (text.compare(0, std::string_view(format).size(), format) == 0)
            return format;
    }
    return {};
}

// Writes one question as a single GIFT line: the name, the escaped text, then every answer in
// braces. The answer at scoring.BestIndex is marked "=" and the others "~", weighted by their
// percent of the highest score.
std::string ExportQuestion(const TQuestion& question, int number)
{
    const std::string text = ToUtf8Text(question.Text);
    // The name is flattened to one line before escaping, since a newline would end the question.
    std::string line = "::" + Escape(OnOneLine(QuestionName(text, number))) + ":: ";
    // A text that happens to begin with a markup prefix keeps it as text.
    if (!FormatPrefix(text).empty())
        line += "[plain]";
    // With "[plain]" in front, a text "[html]x" reads back with format "[plain]" and keeps its own
    // "[html]"; the brackets hold no special characters, so Escape leaves them as they are.
    line += Escape(text) + " {";
    const TScoring scoring = ScoringOf(question);
    for (size_t i = 0; i < question.Answers.size(); ++i) {
        const int32_t score = question.Answers[i]->Score;
        const std::string answer = Escape(ToUtf8Text(question.Answers[i]->Text));
        // A text that starts with "%" would read as a weight: it gets one.
        const bool startsWithPercent = answer.compare(0, 1, "%") == 0;
        // Only positive scores carry a weight after "~"; others get a bare "~", which reads back
        // as weight 0, unless the text starts with "%".
        const bool weighted = score > 0 || startsWithPercent;
        // The best answer is "=", read back as weight 100; a text starting with "%" needs the
        // explicit "%100%" so its own "%" is not taken as the weight.
        if (static_cast<int>(i) == scoring.BestIndex)
            line += startsWithPercent ? "=%100%" : "=";
        else
            line += weighted ? "~%" + Percent(score, scoring.Highest) + "%" : "~";
        // Answers are parted by one space, with none after the last.
        line += answer + (i + 1 < question.Answers.size() ? " " : "");
    }
    return line + "}\n";
}

// The position of the first of `characters` at or after `from` that no "\"
// escapes, or npos.
size_t FindUnescaped(const std::string& text, std::string_view characters, size_t from = 0)
{
    // A backslash skips the character after it, so "\{" is never found; `from` is taken as given,
    // so it must not point at the second character of an escape pair.
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (characters.find(text[at]) != std::string_view::npos)
            return at;
    }
    return std::string::npos;
}

// Like FindUnescaped, but matches a whole string such as "::" or "->" only where it starts on an
// unescaped character.
size_t FindUnescapedText(const std::string& text, std::string_view what, size_t from = 0)
{
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text.compare(at, what.size(), what) == 0)
            return at;
    }
    return std::string::npos;
}

std::string Unescape(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // A backslash at the very end, or before any character other than "n" and those in
        // kSpecial, is kept as it stands.
        if (text[at] == '\\' && at + 1 < text.size()) {
            const char next = text[at + 1];
            if (next == 'n') {
                plain += '\n';
                ++at;
                continue;
            }
            if (std::string_view(kSpecial).find(next) != std::string_view::npos) {
                plain += next;
                ++at;
                continue;
            }
        }
        plain += text[at];
    }
    return plain;
}

// A text of the question in the markup it names, as plain text.
std::string PlainText(const std::string& raw, const std::string& format)
{
    // Only "[html]" text goes through HtmlToPlain; any other prefix, or none, leaves the
    // unescaped, trimmed text unchanged.
    const std::string text = TrimSpace(Unescape(raw));
    return format == "[html]" ? HtmlToPlain(text) : text;
}

// One answer as read between the braces, before the question is classified.
struct TGiftAnswer
{
    bool Right = false;  // "=" rather than "~"
    // Percent weight: 100 for "=" and 0 for "~", unless a "%n%" prefix sets it.
    double Weight = 0;
    std::string Text;
};

// Why a question's answers between the braces are not single-answer
// multiple choice, or empty; the answers read go to `answers`.
std::string ReadAnswers(std::string body, std::vector<TGiftAnswer>& answers)
{
    // "####" starts the general feedback, which runs to the brace.
    const size_t general = FindUnescapedText(body, "####");
    if (general != std::string::npos)
        body.erase(general);
    body = TrimSpace(body);
    // The checks reject, in order, empty braces, "#"-led numeric answers and a true/false word,
    // before any answer list is read.
    if (body.empty())
        return "pytanie otwarte (esej)";
    if (body[0] == '#')
        return "pytanie numeryczne";
    // Only the part before any feedback "#" is compared, e.g. "T#good" gives the verdict "T".
    const std::string verdict = TrimSpace(body.substr(0, FindUnescaped(body, "#")));
    if (verdict == "T" || verdict == "F" || verdict == "TRUE" || verdict == "FALSE")
        return "pytanie prawda/fałsz";
    if (body[0] != '=' && body[0] != '~')
        return "nieczytelne odpowiedzi";
    bool anyWrong = false;
    // Each answer runs from its "=" or "~" to the next unescaped one; `at` always points at that
    // marker, so the content starts one character past it.
    for (size_t at = 0; at < body.size();) {
        const size_t next = FindUnescaped(body, "=~", at + 1);
        std::string content = body.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        TGiftAnswer answer;
        answer.Right = body[at] == '=';
        anyWrong = anyWrong || !answer.Right;
        // The "->" test is made on the whole answer, its feedback included.
        if (FindUnescapedText(content, "->") != std::string::npos)
            return "pytanie na dopasowanie";
        // Feedback after an unescaped "#" is dropped; the min turns npos into the size, so nothing
        // is erased when there is none.
        content.erase(std::min(content.size(), FindUnescaped(content, "#")));
        content = TrimSpace(content);
        answer.Weight = answer.Right ? 100 : 0;
        // For example "~%50%half" gives weight 50 and text "half"; strtod reads what it can, so
        // "%x%" gives weight 0.
        if (!content.empty() && content[0] == '%') {
            const size_t close = content.find('%', 1);
            if (close == std::string::npos)
                return "nieczytelna waga odpowiedzi";
            answer.Weight = std::strtod(content.substr(1, close - 1).c_str(), nullptr);
            content.erase(0, close + 1);
        }
        answer.Text = content;
        answers.push_back(std::move(answer));
        at = next == std::string::npos ? body.size() : next;
    }
    // Answers that are all "=" make a short-answer question.
    if (!anyWrong)
        return "pytanie z krótką odpowiedzią";
    int full = 0;
    int positive = 0;
    for (const TGiftAnswer& answer : answers) {
        // Weights at or above 99.9999 count as full marks, so a percent written with rounding
        // still counts as right.
        full += answer.Weight >= 99.9999;
        positive += answer.Weight > 0;
    }
    // Several partly right answers and no full one mean multiple answers; no positive one means no
    // right answer; more than one full one also means multiple answers; a single full one needs at
    // least one other answer.
    if (full == 0 && positive > 1)
        return "pytanie z kilkoma poprawnymi odpowiedziami";
    if (full == 0)
        return "brak poprawnej odpowiedzi";
    if (full > 1)
        return "pytanie z kilkoma poprawnymi odpowiedziami";
    if (answers.size() < 2)
        return "mniej niż dwie odpowiedzi";
    return {};
}

// Reads one question; why it is left out, or empty when it went to `test`.
std::string ReadQuestion(std::string block, TTest& test)
{
    block = TrimSpace(block);
    // The optional "::name::" is skipped; the name itself is not kept.
    if (block.compare(0, 2, "::") == 0) {
        const size_t nameEnd = FindUnescapedText(block, "::", 2);
        if (nameEnd == std::string::npos)
            return "niezamknięta nazwa pytania";
        block = TrimSpace(block.substr(nameEnd + 2));
    }
    // Only a prefix at the start of the text after the name counts; with none, the erase of zero
    // characters changes nothing.
    const std::string format = FormatPrefix(block);
    block.erase(0, format.size());
    const size_t open = FindUnescaped(block, "{");
    if (open == std::string::npos)
        return "opis bez odpowiedzi";
    // The closing brace is searched after the opening one, and another "{" after it means several
    // gaps, which are not read.
    const size_t close = FindUnescaped(block, "}", open + 1);
    if (close == std::string::npos)
        return "niezamknięty nawias {";
    if (FindUnescaped(block, "{", close + 1) != std::string::npos)
        return "kilka luk w jednym pytaniu";
    std::vector<TGiftAnswer> answers;
    const std::string why = ReadAnswers(block.substr(open + 1, close - open - 1), answers);
    if (!why.empty())
        return why;

    TReadQuestion read;
    read.Text = PlainText(block.substr(0, open), format);
    // Text after the braces makes the answers fill a gap in the sentence.
    const std::string after = PlainText(block.substr(close + 1), format);
    if (!after.empty())
        read.Text = TrimSpace(read.Text + " _____ " + after);
    // The one answer with full weight becomes Correct; ReadAnswers has already made sure there is
    // exactly one.
    for (const TGiftAnswer& answer : answers) {
        if (answer.Weight >= 99.9999)
            read.Correct = static_cast<int>(read.Answers.size());
        read.Answers.push_back(PlainText(answer.Text, format));
    }
    // AddReadQuestion's result is passed on as this question's reason for being left out.
    return AddReadQuestion(test, read);
}

} // namespace

// Appends question numbers to `skipped` without clearing it; the numbers are 1-based positions in
// the test.
std::string ExportGift(const TTest& test, std::vector<int32_t>& skipped)
{
    const std::string title = OnOneLine(ToUtf8Text(test.Title));
    std::string categoryPath;
    // Each "/" in the title is doubled in the category path, e.g. "A/B" becomes "A//B".
    for (const char c : title)
        categoryPath += c == '/' ? std::string("//") : std::string(1, c);
    std::string out = "// " + title + "\n";
    // An empty category line would name no category at all.
    if (!TrimSpace(title).empty())
        out += "$CATEGORY: " + categoryPath + "\n";
    for (size_t i = 0; i < test.Questions.size(); ++i) {
        if (!ExportSkipReason(*test.Questions[i], TExchangeFormat::Gift).empty()) {
            skipped.push_back(static_cast<int32_t>(i + 1));
            continue;
        }
        // The number passed is the question's position in the test, so default names follow the
        // test's numbering even when some questions are skipped.
        out += '\n' + ExportQuestion(*test.Questions[i], static_cast<int>(i + 1));
    }
    return out;
}

void ImportGift(const std::string& text, TTest& test, std::vector<std::string>& notes)
{
    // Comment lines go first; blank lines then part the questions.
    std::vector<std::string> blocks(1);
    // The `<=` lets a last line without a line break be read; "\r\n" counts as one break, a lone
    // "\r" or "\n" as one each.
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        const std::string trimmed = TrimSpace(line);
        if (trimmed.empty()) {
            // Several blank lines in a row start only one new block.
            if (!blocks.back().empty())
                blocks.emplace_back();
        } else if (trimmed.compare(0, 2, "//") != 0) {
            // Lines are kept untrimmed, each with a "\n" added, so a block's lines stay apart.
            blocks.back() += line + '\n';
        }
        lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }

    int number = 0;
    bool anyBraces = false;
    for (std::string& block : blocks) {
        // A "$CATEGORY:" line counts only as a block's first line. Its last category name becomes
        // the title only when the test has none, and the line is removed before the rest of the
        // block is read as a question.
        if (TrimSpace(block).compare(0, 10, "$CATEGORY:") == 0) {
            const size_t end = block.find('\n');
            if (test.Title.empty())
                test.Title = FromUtf8Text(LastCategoryName(TrimSpace(block.substr(10, end - 10))));
            block.erase(0, end == std::string::npos ? block.size() : end + 1);
        }
        if (TrimSpace(block).empty())
            continue;
        // If no block has any unescaped brace, the whole file is rejected as not GIFT rather than
        // noted question by question.
        anyBraces = anyBraces || FindUnescaped(block, "{}") != std::string::npos;
        // Every non-empty block is counted, read or left out, so notes number the questions as
        // they stand in the file.
        ++number;
        const std::string why = ReadQuestion(block, test);
        if (!why.empty())
            notes.push_back(SkipNote(number, why));
    }
    if (number > 0 && !anyBraces)
        throw std::runtime_error("Plik nie jest w formacie GIFT: żadne pytanie nie ma odpowiedzi w nawiasach { }.");
}

} // namespace exchange
