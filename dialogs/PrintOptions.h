// What the teacher asks for before the student sheets are printed.
#pragma once

struct PrintOptions
{
    int groups = 1;  // 1 to 6
    bool shuffleQuestions = false;
    bool shuffleAnswers = false;
    bool includeKey = false;
    // Answer sheets to be read from scans: none, after the test, or
    // instead of it; so many of every group.
    enum class Sheets { None, WithTest, Only };
    Sheets answerSheets = Sheets::None;
    int sheetCopies = 1;
};
