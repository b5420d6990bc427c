/*
 * Keeps the journal of the attempt in progress as an append-only file, one descriptor per
 * JournalFile. Start truncates and writes the start text, Continue reopens an existing journal as
 * it is, and Append writes and syncs each line. Remove deletes it once the attempt is stored, and
 * SetAside renames a journal that is not continued.
 */
#include "runner/JournalFile.h"

#include "runner/FileCalls.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

JournalFile::~JournalFile()
{
    Close();
}

QString JournalFile::PathFor(const QString& testPath)
{
    // The SHA-1 of the absolute path, first 20 hex digits, names the file, so relative paths to
    // the same test share one journal.
    const QString full = QFileInfo(testPath).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(folder).filePath(QStringLiteral("dzienniki/%1.dziennik")
                                     .arg(QString::fromLatin1(hash.toHex().left(20))));
}

std::string JournalFile::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool JournalFile::Open(const QString& path, int flags, QString& error)
{
    // A journal already open is closed first, and the folder is created if missing.
    Close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_APPEND puts each write at the end. Mode 0600 limits the file to its owner. On failure m_fd
    // stays -1 and m_path empty.
    m_fd = ::open(QFile::encodeName(path).constData(), flags | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        error = QStringLiteral("Nie można zapisywać przebiegu testu w pliku „%1”: %2.")
                    .arg(path, SystemReason(errno, true));
        return false;
    }
    m_path = path;
    return true;
}

bool JournalFile::Start(const QString& path, const std::string& text, QString& error)
{
    // O_TRUNC drops whatever an older journal at this path held.
    if (!Open(path, O_CREAT | O_TRUNC, error))
        return false;
    if (Append(text))
        return true;
    error = QStringLiteral("Nie można zapisywać przebiegu testu w pliku „%1”: %2.")
                .arg(path, SystemReason(errno, true));
    return false;
}

bool JournalFile::Continue(const QString& path, QString& error)
{
    // No O_CREAT: a journal that has vanished is not recreated.
    return Open(path, 0, error);
}

bool JournalFile::Append(const std::string& line)
{
    // fdatasync: the line must survive a power cut, not only a crash.
    return m_fd >= 0 && WriteAll(m_fd, line) && ::fdatasync(m_fd) == 0;
}

void JournalFile::Remove()
{
    // Does nothing when no journal is open, so after a failed Start no file is removed.
    if (m_fd < 0)
        return;
    QFile::remove(m_path);
    Close();
}

void JournalFile::SetAside(const QString& path)
{
    // Milliseconds in the stamp keep two journals set aside within one second apart.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile::rename(path, path + QStringLiteral(".odlozony-") + stamp);
}

void JournalFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
