/*
 * Maps the rows read from pages back to the test's questions and answer indexes, and merges them
 * into sheets keyed by SheetId. TSheetCollector::Add first refuses an unreadable page, a page of
 * another test or a page already read. It then merges the page's answers into the sheet's map by
 * test question, so the pages may arrive in any order.
 */
#include "scan/SheetBatch.h"

#include <algorithm>

std::vector<TQuestionAnswer> TestAnswersOf(const TPageReading& page)
{
    std::vector<TQuestionAnswer> answers;
    // Taking the shorter count drops any rows read beyond the code's questions, and any questions
    // that have no row read.
    const size_t rows = std::min(page.Rows.size(), page.Code.Questions.size());
    for (size_t row = 0; row < rows; ++row) {
        const TSheetQuestion& printed = page.Code.Questions[row];
        const TRowDecision& decision = page.Rows[row].Decision;
        TQuestionAnswer answer;
        answer.TestQuestion = printed.TestQuestion;
        // A marked letter is a printed position, and printed.Answers turns it into the test's
        // answer index; a letter past the printed ones is ignored. For example, Answers {2,0,1}
        // with marked {0,2} gives {2,1}, which the sort turns into {1,2}.
        for (int letter : decision.Marked)
            if (letter < int(printed.Answers.size()))
                answer.TestAnswers.push_back(printed.Answers[size_t(letter)]);
        std::sort(answer.TestAnswers.begin(), answer.TestAnswers.end());
        answer.Confidence = decision.Confidence;
        answer.Doubtful = decision.Doubtful;
        answers.push_back(answer);
    }
    std::sort(answers.begin(), answers.end(), [](const TQuestionAnswer& a, const TQuestionAnswer& b) {
        return a.TestQuestion < b.TestQuestion;
    });
    return answers;
}

std::string TestLetters(const std::vector<int>& answers)
{
    std::string letters;
    for (int answer : answers)
        letters += char('A' + answer);
    return letters;
}

std::string SheetId(const TSheetPage& page)
{
    // Joins the first eight hexadecimal digits of the fingerprint, the group letter and the copy
    // number, with dashes between them.
    return page.Fingerprint.substr(0, 8) + '-' + page.Group + '-' + std::to_string(page.Copy);
}

std::vector<int> TSheetAnswers::DoubtfulQuestions() const
{
    std::vector<int> doubtful;
    for (const auto& [question, answer] : Questions)
        if (answer.Doubtful)
            doubtful.push_back(question + 1);
    return doubtful;
}

std::string TSheetCollector::Add(const TPageReading& page, const std::string& fingerprint)
{
    if (!page.Readable)
        return page.Reason;
    if (page.Code.Fingerprint != fingerprint)
        return "karta innego testu";
    const std::string id = SheetId(page.Code);
    // operator[] creates an empty sheet for the first page seen. A duplicate page is refused
    // before anything in the sheet changes.
    TSheetAnswers& sheet = m_sheets[id];
    if (sheet.PagesRead.count(page.Code.Page))
        return "ta strona karty została już odczytana";
    sheet.Id = id;
    sheet.Group = page.Code.Group;
    sheet.PageCount = page.Code.PageCount;
    sheet.PagesRead.insert(page.Code.Page);
    // Only the first page carries the student's number, so later pages leave it as it is.
    if (page.Code.Page == 1) {
        sheet.Student = page.Student;
        sheet.StudentDoubtful = page.StudentDoubtful;
    }
    for (const TQuestionAnswer& answer : TestAnswersOf(page))
        sheet.Questions[answer.TestQuestion] = answer;
    return {};
}
