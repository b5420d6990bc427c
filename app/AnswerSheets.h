// The answer sheets of printed groups: each group's order, as its test
// sheet shows it, in the sheets' rows.
#pragma once

#include "app/PrintedVersion.h"
#include "scan/SheetLayout.h"

#include <vector>

// `copies` sheets of every group of the test with `fingerprint`, copy by copy, so that a pile handed out
// in order alternates the groups as the test sheets do.
std::vector<TSheetPage> AnswerSheetPages(const std::string& fingerprint, const std::vector<PrintedVersion>& versions,
                                         int copies, TPaper paper);

// `copies` sheets of the group at `group` (0-based) alone, to follow that group's test in a print.
std::vector<TSheetPage> GroupSheetPages(const std::string& fingerprint, const std::vector<PrintedVersion>& versions,
                                        size_t group, int copies, TPaper paper);
