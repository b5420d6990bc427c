/*
 * Builds the printed versions of a test as lists of question and answer indexes. OriginalVersion
 * gives the test's own order. Shuffled starts from it and reorders questions and/or answers with
 * the shared generator. DrawVersions draws one version per group and redraws while a draw equals
 * an earlier one. VersionKeyText turns a version's position into its key line.
 */
#include "PrintedVersion.h"

#include "model/Answers.h"
#include "model/Scoring.h"

#include <algorithm>

namespace {

// Draws for a version that differs from those drawn before give up after
// this many tries: a test of one question with one answer has one order.
constexpr int kDrawTries = 100;

// Only indexes for which GetAnswer gives an answer are kept, so the list can skip indexes.
std::vector<int> AnswersOf(const TQuestion& question)
{
    std::vector<int> answers;
    for (int answer = 0; answer < int(question.Answers.size()); ++answer) {
        if (question.GetAnswer(answer))
            answers.push_back(answer);
    }
    return answers;
}

PrintedVersion Shuffled(const TTest& test, const PrintOptions& options, std::mt19937& generator)
{
    // Starting from the original order also sizes answers to match questions.
    PrintedVersion version = OriginalVersion(test);
    if (options.shuffleQuestions)
        std::shuffle(version.questions.begin(), version.questions.end(), generator);
    for (std::size_t i = 0; i < version.questions.size(); ++i) {
        // Answers are rebuilt for the question now at position i, because question shuffling moved
        // the lists built in original order.
        version.answers[i] = AnswersOf(*test.GetQuestion(version.questions[i]));
        if (options.shuffleAnswers)
            std::shuffle(version.answers[i].begin(), version.answers[i].end(), generator);
    }
    return version;
}

} // namespace

PrintedVersion OriginalVersion(const TTest& test)
{
    PrintedVersion version;
    for (int i = 0; i < test.QuestionCount; ++i) {
        const TQuestion* question = test.GetQuestion(i);
        if (!question)
            break;
        version.questions.push_back(i);
        version.answers.push_back(AnswersOf(*question));
    }
    return version;
}

std::vector<PrintedVersion> DrawVersions(const TTest& test, const PrintOptions& options,
                                         std::mt19937& generator)
{
    // A single group gets one unnamed version, with no comparison to make.
    if (options.groups <= 1)
        return {Shuffled(test, options, generator)};
    std::vector<PrintedVersion> versions;
    for (int group = 0; group < options.groups; ++group) {
        PrintedVersion version = Shuffled(test, options, generator);
        // Up to 99 redraws while the draw equals an earlier group's; after that it is kept anyway.
        // Example: a test of one question with one answer gives the same draw every time, so every
        // group gets that order.
        for (int tries = 1; tries < kDrawTries
                            && std::find(versions.begin(), versions.end(), version) != versions.end();
             ++tries)
            version = Shuffled(test, options, generator);
        // Group 0 gives "Grupa A", group 2 "Grupa C".
        version.group = QStringLiteral("Grupa %1").arg(QChar('A' + group));
        versions.push_back(std::move(version));
    }
    return versions;
}

std::string VersionKeyText(const TTest& test, const PrintedVersion& version, int position)
{
    // The en dash is byte 0x96 in Windows-1250.
    std::string text = std::to_string(position + 1) + " \x96 ";
    const TQuestion* question = test.GetQuestion(version.questions[std::size_t(position)]);
    const std::vector<int>& answers = version.answers[std::size_t(position)];
    // The key answer is looked up in printed order: printed as {2, 0, 1} with key 0, it is found
    // at offset 1, which gives the letter for index 1.
    const auto printed = std::find(answers.begin(), answers.end(), KeyAnswerIndex(*question));
    // A key answer missing from the printed list, or none at all, leaves only the number and dash.
    return printed == answers.end() ? text : text + AnswerLetter(int(printed - answers.begin()));
}
