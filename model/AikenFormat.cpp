// Aiken: the question on one line, one "A. …" line per answer, then
// "ANSWER: X"; questions are parted by a blank line.
#include "model/Exchange.h"
#include "model/ExchangeText.h"

namespace exchange {

namespace {

// The 0-based answer of an answer line ("B. text", "B) text"), its text
// going to `text`; -1 for any other line.
int AnswerLine(const std::string& line, std::string& text)
{
    // An answer line starts with a capital letter, then '.' or ')'; a lower-case letter does not
    // count. Example: "C) Paris" gives 2 and the text "Paris".
    if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')'))
        return -1;
    // After the mark there must be a space, a tab or nothing. So "A.B" is not an answer line,
    // while "A." is one with empty text.
    if (line.size() > 2 && line[2] != ' ' && line[2] != '\t')
        return -1;
    text = TrimSpace(line.substr(2));
    return line[0] - 'A';
}

// The letter of an "ANSWER: X" line, or 0 for any other line.
char AnswerKeyLetter(const std::string& line)
{
    // The prefix matches without regard to case, so "answer: b" gives 'B'. A matching line whose
    // rest is not one letter gives '?', so it still ends a question.
    if (line.size() < 7)
        return 0;
    std::string head = line.substr(0, 7);
    for (char& c : head)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (head != "ANSWER:")
        return 0;
    const std::string letter = TrimSpace(line.substr(7));
    if (letter.size() != 1)
        return '?';
    const char c = letter[0] >= 'a' && letter[0] <= 'z' ? static_cast<char>(letter[0] - 32) : letter[0];
    return c >= 'A' && c <= 'Z' ? c : '?';
}

// Splits on CR LF, a lone CR or a lone LF and trims each line. A text ending in a break yields a
// last empty line, which the importer skips.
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
        // Questions the format cannot hold are left out and reported by their 1-based number.
        if (!ExportSkipReason(question, TExchangeFormat::Aiken).empty()) {
            skipped.push_back(static_cast<int32_t>(i + 1));
            continue;
        }
        // A blank line parts questions; none comes before the first.
        if (!out.empty())
            out += '\n';
        out += TrimSpace(OnOneLine(ToUtf8Text(question.Text))) + '\n';
        // The key defaults to A when no answer scores above 0; when several do, the last of them
        // wins.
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

void ImportAiken(const std::string& text, TTest& test, std::vector<std::string>& notes)
{
    const std::vector<std::string> lines = Lines(text);
    bool anyKey = false;
    // The whole file is scanned first. Without even one ANSWER: line the file is refused with an
    // error, rather than having every question skipped.
    for (const std::string& line : lines)
        anyKey = anyKey || AnswerKeyLetter(line) != 0;
    if (!anyKey)
        throw std::runtime_error("Plik nie jest w formacie Aiken: nie ma w nim wierszy „ANSWER:”.");

    int number = 0;
    TReadQuestion question;
    bool inQuestion = false;
    std::string broken;  // why the question being read cannot be taken
    // finish closes the current question at its ANSWER: line. It gives the question a number,
    // tests it, and either adds it or notes why it was skipped, then resets the state for the next
    // question.
    const auto finish = [&](char letter) {
        ++number;
        // A '?' key reaches here as 0, so correct becomes 0 - 65 = -65 and the question is skipped
        // as having no correct answer of its own.
        const int correct = letter - 'A';
        // Only the first reason found is kept; each later check runs only while broken is still
        // empty.
        if (broken.empty() && question.Answers.size() < 2)
            broken = "mniej niż dwie odpowiedzi";
        if (broken.empty() && (correct < 0 || correct >= static_cast<int>(question.Answers.size())))
            broken = "poprawna odpowiedź nie należy do pytania";
        if (broken.empty()) {
            question.Correct = correct;
            // A non-empty return from AddReadQuestion is treated as the reason for skipping the
            // question.
            broken = AddReadQuestion(test, question);
        }
        if (!broken.empty())
            notes.push_back(SkipNote(number, broken));
        question = TReadQuestion();
        inQuestion = false;
        broken.clear();
    };
    for (const std::string& line : lines) {
        if (const char letter = AnswerKeyLetter(line)) {
            if (!inQuestion) {
                // A key with no question before it still takes a number, so later notes keep
                // counting questions in file order.
                notes.push_back(SkipNote(number + 1, "odpowiedź poprawna bez pytania"));
                ++number;
                continue;
            }
            finish(letter == '?' ? 0 : letter);
            continue;
        }
        // Blank lines are ignored everywhere, so the blank line parting questions is not required.
        if (line.empty())
            continue;
        std::string answerText;
        const int answer = AnswerLine(line, answerText);
        // The first non-blank line of a question becomes its text, even if it looks like an answer
        // line.
        if (!inQuestion) {
            inQuestion = true;
            question.Text = line;
        } else if (answer >= 0) {
            // Answers must run A, B, C in order. Example: A followed by C gives 2 while one answer
            // is held, so the question is marked broken, though its answers are still collected.
            if (answer != static_cast<int>(question.Answers.size()) && broken.empty())
                broken = "odpowiedzi nie idą po kolei od A";
            question.Answers.push_back(answerText);
        } else if (question.Answers.empty()) {
            // A long question may have been wrapped over several lines.
            question.Text += '\n' + line;
        } else if (broken.empty()) {
            broken = "po odpowiedziach wiersz, który nie jest odpowiedzią";
        }
    }
    // A question still open at the end of the file gets a note and is not added.
    if (inQuestion)
        notes.push_back(SkipNote(number + 1, "brak wiersza „ANSWER:” na końcu pliku"));
}

} // namespace exchange
