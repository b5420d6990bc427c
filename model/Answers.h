// Editing the answers of one question: adding, removing and marking the
// correct one, with `AnswerCount` always equal to the answers held.
#pragma once

#include "model/Baza.h"

#include <cstdint>

// A single-choice question offers A to J: at least two answers, at most ten.
constexpr int32_t kMinAnswers = 2;
constexpr int32_t kMaxAnswers = 10;

// Appends an empty answer scoring 0; nullptr when the question already
// holds the most answers it may.
TAnswer* AppendAnswer(TQuestion& question);

// Removes the answer at a 0-based index; false, and nothing removed, when
// the index is outside the answers or the question holds the fewest it may.
bool RemoveAnswer(TQuestion& question, int32_t index);

// Makes the answer at a 0-based index the correct one: it scores 1, every
// other answer 0. An index outside the answers changes nothing.
void SetCorrectAnswer(TQuestion& question, int32_t index);

// The 0-based index of the first answer scoring exactly 1, or -1: the
// answer the key names and the editor shows checked.
int32_t KeyAnswerIndex(const TQuestion& question);
