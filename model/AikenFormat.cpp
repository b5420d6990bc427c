// Aiken: the question on one line, one "A. …" line per answer, then
// "ANSWER: X"; questions are parted by a blank line.
#include "model/Exchange.h"
#include "model/ExchangeText.h"

namespace exchange {

namespace {

// The 0-based answer of an answer line ("B. text", "B) text", the space
// after the mark left out as platforms allow), its text going to `text`;
// -1 for any other line.
int AnswerLine(const std::string& line, std::string& text)
{
    if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')'))
        return -1;
    text = TrimSpace(line.substr(2));
    return line[0] - 'A';
}

// The letter of an "ANSWER: X" line, or 0 for any other line.
char AnswerKeyLetter(const std::string& line)
{
    if (line.size() < 7)
        return 0;
    std::string head = line.substr(0, 7);
    for (char& c : head)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (head != "ANSWER:")
        return 0;
    // Platforms take the first character after the colon as the letter.
    const std::string letter = TrimSpace(line.substr(7));
    if (letter.empty())
        return '?';
    const char c = letter[0] >= 'a' && letter[0] <= 'z' ? static_cast<char>(letter[0] - 32) : letter[0];
    return c >= 'A' && c <= 'Z' ? c : '?';
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(TrimSpace(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    lines.push_back(TrimSpace(line));
    return lines;
}

} // namespace

std::string ExportAiken(const TTest& test, std::vector<int32_t>& skipped)
{
    std::string out;
    for (size_t i = 0; i < test.Questions.size(); ++i) {
        const TQuestion& question = *test.Questions[i];
        if (!ExportSkipReason(question, TExchangeFormat::Aiken).empty()) {
            skipped.push_back(static_cast<int32_t>(i + 1));
            continue;
        }
        if (!out.empty())
            out += '\n';
        out += TrimSpace(OnOneLine(ToUtf8Text(question.Text))) + '\n';
        char correct = 'A';
        for (size_t a = 0; a < question.Answers.size(); ++a) {
            const char letter = static_cast<char>('A' + a);
            out += std::string(1, letter) + ". " + TrimSpace(OnOneLine(ToUtf8Text(question.Answers[a]->Text))) + '\n';
            if (question.Answers[a]->Score > 0)
                correct = letter;
        }
        out += std::string("ANSWER: ") + correct + '\n';
    }
    return out;
}

void ImportAiken(const std::string& text, TTest& test, TImportReport& report)
{
    const std::vector<std::string> lines = Lines(text);
    bool anyKey = false;
    for (const std::string& line : lines)
        anyKey = anyKey || AnswerKeyLetter(line) != 0;
    if (!anyKey)
        throw std::runtime_error("Plik nie jest w formacie Aiken: nie ma w nim wierszy „ANSWER:”.");

    // A question is numbered by its first line; a stray key line counts as
    // a question of its own, left out.
    int number = 0;
    TReadQuestion question;
    bool inQuestion = false;
    std::string broken;  // why the question being read cannot be taken
    const auto skip = [&](const std::string& name, const std::string& why) {
        SkipQuestion(report, number, name, why);
    };
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line.empty())
            continue;
        if (const char letter = AnswerKeyLetter(line)) {
            if (!inQuestion) {
                ++number;
                skip(QuestionName(line, number), "wiersz „ANSWER:” bez pytania (wiersz " + std::to_string(at + 1) + ")");
                continue;
            }
            inQuestion = false;
            const int correct = letter - 'A';
            if (broken.empty() && question.Answers.size() < 2)
                broken = "mniej niż dwie odpowiedzi";
            if (broken.empty() && (correct < 0 || correct >= static_cast<int>(question.Answers.size())))
                broken = "poprawna odpowiedź nie należy do pytania";
            question.Correct = correct;
            if (broken.empty())
                TakeReadQuestion(test, question, number, report);
            else
                skip(ListedName(question, number), broken);
            continue;
        }
        std::string answerText;
        const int answer = AnswerLine(line, answerText);
        // An answer line outside a question is taken for its first line: a
        // question may begin like an answer ("A. Mickiewicz napisał …").
        if (answer >= 0 && inQuestion) {
            if (answer != static_cast<int>(question.Answers.size()) && broken.empty())
                broken = "odpowiedzi nie idą po kolei od A";
            question.Answers.push_back(answerText);
            continue;
        }
        if (inQuestion && question.Answers.empty()) {
            // A long question may have been wrapped over several lines.
            question.Text += '\n' + line;
            continue;
        }
        // Any other line starts a question; one begun before it was never
        // finished by its "ANSWER:" line.
        if (inQuestion)
            skip(ListedName(question, number), "brak wiersza „ANSWER:” przed następnym pytaniem");
        ++number;
        inQuestion = true;
        question = TReadQuestion();
        question.Text = line;
        broken.clear();
    }
    if (inQuestion)
        skip(ListedName(question, number), "brak wiersza „ANSWER:” na końcu pliku");
}

} // namespace exchange
