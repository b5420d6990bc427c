// Appending an attempt to a results file that several runners may share (a
// classroom saving to one folder): the line goes in with one write at the
// end of the file, under a lock, synced to disk before success is reported.
#pragma once

#include "model/ResultsCsv.h"

#include <QString>

#include <string>

// Appends `record` to the file at `path`. A file that does not exist or is
// empty is started with our header, its verdict column named
// `verdictColumn`; a file that has a header keeps it, and the line follows
// that header's columns. Earlier lines are never rewritten; a failed write
// takes back what it added. False with a Polish reason in `error` when the
// line could not be stored.
bool AppendResult(const QString& path, const TResultRecord& record,
                  const std::string& verdictColumn, QString& error);
