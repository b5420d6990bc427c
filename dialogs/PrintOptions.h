// What the teacher asks for before the student sheets are printed.
#pragma once

struct PrintOptions
{
    int groups = 1;  // 1 to 6
    bool shuffleQuestions = true;
    bool shuffleAnswers = true;
    bool includeKey = false;
};
