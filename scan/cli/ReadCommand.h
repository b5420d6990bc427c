#pragma once

#include <QStringList>

// testarion-scan read TEST.test SCAN... [--class LIST.txt] [--csv RESULTS.csv] [--json]
//                [--accept-doubtful]
// A sheet with a decision in doubt is named on stderr, page by page, and
// kept out of the results unless --accept-doubtful says to write it as read.
int RunReadCommand(const QStringList& arguments);
