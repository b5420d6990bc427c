// What the two commands share: reading the test named on the command line,
// the options after the files, and the messages for the user.
#pragma once

#include "model/Baza.h"

#include <QString>
#include <QStringList>

#include <map>

// Exit codes: the user asked for something that cannot be done (1), a file
// could not be read or written (2), some pages could not be read or counted
// (3), every page was read but some wait for a teacher's review (4). Scripts
// tell them apart, so their numbers never change; HelpText lists them.
enum TExitCode { kExitOk = 0, kExitUsage = 1, kExitFile = 2, kExitPages = 3, kExitReview = 4 };

void Complain(const QString& message);

// How each command is called, one line each, and the whole help with the
// exit codes, for "testarion-scan --help".
QString SheetsUsage();
QString ReadUsage();
QString HelpText();

// Loads the test; false, after telling why, when it cannot.
bool LoadTest(const QString& path, TTest& test);

// The words of a command: options with their value ("--out X") and the
// plain words (files) in order. Flags without a value are named in `flags`.
struct TArguments
{
    std::map<QString, QString> Options;
    QStringList Words;
    bool Parse(const QStringList& arguments, const QStringList& flags, const QStringList& valued);
};

// Writes a file the safe way; false after telling why.
bool WriteFileSafely(const QString& path, const QByteArray& bytes);
