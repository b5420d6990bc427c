// The order in which one student meets the questions and their answers.
// Drawn from a seed by a generator of our own (not the standard library's
// distributions, whose results differ between compilers), so that the seed
// written into the results file gives the same order on any computer.
#pragma once

#include "model/Scoring.h"

#include <cstdint>
#include <vector>

struct TAttemptOrder
{
    // Questions[p]: the test's question shown at position p.
    std::vector<int> Questions;
    // Answers[q][d]: the answer of the test's question q shown as letter d.
    std::vector<std::vector<int>> Answers;

    // The test's question shown at `position`, and the answer of question
    // `question` shown as letter `shown`.
    int QuestionAt(int position) const { return Questions[position]; }
    int AnswerAt(int question, int shown) const { return Answers[question][shown]; }
    // The letter under which answer `answer` of question `question` is shown;
    // -1 for -1.
    int ShownAnswer(int question, int answer) const;
};

// The test's own order.
TAttemptOrder TestOrder(const std::vector<TAskedQuestion>& asked);
// The questions and each question's answers in an order drawn from `seed`.
TAttemptOrder ShuffledOrder(const std::vector<TAskedQuestion>& asked, uint64_t seed);
