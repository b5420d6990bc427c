/*
 * Keeps a question's answers between two and ten while adding, removing and marking the key. After
 * each change it recounts AnswerCount, so the count always matches the answers held.
 */
#include "model/Answers.h"

namespace {

// Files may declare more answers than they hold; once a question is edited
// it is written with exactly the answers it holds.
void CountAnswers(TQuestion& question)
{
    question.AnswerCount = static_cast<int32_t>(question.Answers.size());
}

} // namespace

TAnswer* AppendAnswer(TQuestion& question)
{
    // At ten answers held nothing is added and the caller gets nullptr.
    if (static_cast<int32_t>(question.Answers.size()) >= kMaxAnswers)
        return nullptr;
    question.Answers.push_back(std::make_unique<TAnswer>());
    CountAnswers(question);
    return question.Answers.back().get();
}

bool RemoveAnswer(TQuestion& question, int32_t index)
{
    const auto held = static_cast<int32_t>(question.Answers.size());
    // With two answers held, every index is refused, so a question never drops below the minimum.
    if (index < 0 || index >= held || held <= kMinAnswers)
        return false;
    question.Answers.erase(question.Answers.begin() + index);
    CountAnswers(question);
    return true;
}

void SetCorrectAnswer(TQuestion& question, int32_t index)
{
    if (!question.GetAnswer(index))
        return;
    // Every non-null answer is rewritten, so any earlier scores other than the new key drop to 0.
    for (size_t i = 0; i < question.Answers.size(); ++i)
        if (question.Answers[i])
            question.Answers[i]->Score = static_cast<int32_t>(i) == index ? 1 : 0;
    CountAnswers(question);
}

int32_t KeyAnswerIndex(const TQuestion& question)
{
    // Only a score of exactly 1 counts, so an answer scoring 2 is never reported as the key.
    for (size_t i = 0; i < question.Answers.size(); ++i)
        if (question.Answers[i] && question.Answers[i]->Score == 1)
            return static_cast<int32_t>(i);
    return -1;
}
