// The runner's command line: the test to take and options that override
// the lab settings kept beside the test (for one computer, or for trying a
// setting out without changing the file).
#pragma once

#include "model/LabSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

struct LabOverrides
{
    std::optional<bool> Shuffle;
    std::optional<int> TimeLimitMinutes;
    std::optional<bool> ShowKey;

    void ApplyTo(TLabSettings& settings) const;
};

struct RunnerCommandLine
{
    QString TestPath;  // empty: the student chooses one
    LabOverrides Overrides;
};

enum class CommandLineOutcome { Run, Help, Error };

// Reads `arguments` (the program's name first). Help: `message` holds the
// help text; Error: it says what is wrong, in Polish.
CommandLineOutcome ParseRunnerCommandLine(const QStringList& arguments, RunnerCommandLine& line,
                                          QString& message);
