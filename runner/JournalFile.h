// The file that holds the journal of the attempt in progress. It lives in
// the user's own state folder (QStandardPaths::AppLocalDataLocation, in
// "dzienniki"), never beside the test, which may be on a shared or
// read-only folder; its name comes from the test's full path, so that each
// test has its own. Every event is appended and flushed to the disk before
// the runner goes on.
#pragma once

#include <QString>

#include <string>

class JournalFile
{
public:
    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // The journal's path for the test at `testPath`.
    static QString PathFor(const QString& testPath);
    // The text of the journal at `path`; empty when there is none.
    static std::string Read(const QString& path);

    // Starts the journal at `path` afresh with `text`. False with a Polish
    // reason in `error` when it cannot be written.
    bool Start(const QString& path, const std::string& text, QString& error);
    // Goes on with the journal at `path` as it is.
    bool Continue(const QString& path, QString& error);
    // Appends one line and flushes it; false when that failed.
    bool Append(const std::string& line);
    // The attempt is safe elsewhere (in the results file): the journal goes.
    void Remove();
    // A journal that was not continued is kept under another name, so that
    // no attempt is ever lost; the next start no longer offers it.
    static void SetAside(const QString& path);

    bool IsOpen() const { return m_fd >= 0; }

private:
    bool Open(const QString& path, int flags, QString& error);
    void Close();

    QString m_path;
    int m_fd = -1;
};
