/*
 * Builds the answer-sheet pages of printed groups. Each group's questions are paired with their
 * answers as rows, and PlanSheet lays the rows out on pages marked with the group's letter and the
 * copy number. Both public functions append every sheet to one vector, copy by copy.
 */
#include "app/AnswerSheets.h"

namespace {

// The pages of one copy of one group's sheet, appended to `pages`.
void AddSheet(std::vector<TSheetPage>& pages, const std::string& fingerprint,
              const std::vector<PrintedVersion>& versions, size_t group, int copy, TPaper paper)
{
    std::vector<TSheetQuestion> rows;
    // Answers are read at every index of questions, so a version must hold at least as many
    // answers as questions.
    for (size_t i = 0; i < versions[group].questions.size(); ++i)
        rows.push_back({versions[group].questions[i], versions[group].answers[i]});
    // Group 0 is 'A', group 1 'B', and so on.
    for (TSheetPage& page : PlanSheet(fingerprint, char('A' + group), copy, paper, rows))
        pages.push_back(std::move(page));
}

} // namespace

// Copies are the outer loop: with 2 copies of groups A and B the pages run A1, B1, A2, B2; zero or
// fewer copies give no pages.
std::vector<TSheetPage> AnswerSheetPages(const std::string& fingerprint, const std::vector<PrintedVersion>& versions,
                                         int copies, TPaper paper)
{
    std::vector<TSheetPage> pages;
    for (int copy = 1; copy <= copies; ++copy)
        for (size_t group = 0; group < versions.size(); ++group)
            AddSheet(pages, fingerprint, versions, group, copy, paper);
    return pages;
}

std::vector<TSheetPage> GroupSheetPages(const std::string& fingerprint, const std::vector<PrintedVersion>& versions,
                                        size_t group, int copies, TPaper paper)
{
    std::vector<TSheetPage> pages;
    for (int copy = 1; copy <= copies; ++copy)
        AddSheet(pages, fingerprint, versions, group, copy, paper);
    return pages;
}
