#include "EditJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr char kMagic[] = "TESTARION-JOURNAL 1";

// Fields are separated by tabs and a change ends with a line feed; the
// bytes that would break that are escaped.
QByteArray Escaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (const char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray Unescaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char next = field[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

QByteArray Line(const QList<QByteArray>& fields)
{
    QByteArray line;
    for (const QByteArray& field : fields) {
        if (!line.isEmpty())
            line += '\t';
        line += Escaped(field);
    }
    return line + '\n';
}

QList<QByteArray> Fields(const QByteArray& line)
{
    QList<QByteArray> fields;
    for (const QByteArray& field : line.split('\t'))
        fields << Unescaped(field);
    return fields;
}

QString LockPath(const QString& journalPath)
{
    return journalPath + QStringLiteral(".lock");
}

// The lock of a journal, taken; nullptr when a running session holds it.
std::unique_ptr<QLockFile> TakeLock(const QString& journalPath)
{
    auto lock = std::make_unique<QLockFile>(LockPath(journalPath));
    // Only a session that is gone leaves its lock: no age makes one stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

EditJournal::EditJournal(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_flush(new QTimer(this))
{
    m_flush->setSingleShot(true);
    m_flush->setInterval(1000);
    connect(m_flush, &QTimer::timeout, this, &EditJournal::FlushInBackground);
}

EditJournal::~EditJournal()
{
    Flush();
}

QString EditJournal::DefaultFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return QDir(state).filePath(QStringLiteral("testarion"));
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void EditJournal::Start(const QString& testPath, const TFileStamp& stamp)
{
    Discard();
    m_testPath = testPath;
    m_stamp = stamp;
}

void EditJournal::Open()
{
    if (m_folder.isEmpty() || m_testPath.isEmpty() || !QDir().mkpath(m_folder))
        return;
    const QString name = QStringLiteral("%1-%2.journal")
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QCoreApplication::applicationPid());
    const QString path = QDir(m_folder).filePath(name);
    m_lock = TakeLock(path);
    if (!m_lock)
        return;
    m_file = std::make_unique<QFile>(path);
    // Unbuffered: every change is handed to the system at once, so that a
    // killed program loses nothing it had appended.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        m_file.reset();
        m_lock.reset();
        return;
    }
    m_file->write(Line({kMagic, QFile::encodeName(m_testPath), QByteArray::number(m_stamp.Size),
                        QByteArray::number(qint64(m_stamp.ModifiedNs)), QByteArray::number(m_stamp.Hash)}));
}

void EditJournal::Append(const QList<QByteArray>& fields)
{
    if (!m_file)
        Open();
    if (!m_file)
        return;
    m_file->write(Line(fields));
    if (!m_flush->isActive())
        m_flush->start();
}

void EditJournal::Flush()
{
    m_flush->stop();
    if (m_file)
        ::fdatasync(m_file->handle());
}

void EditJournal::FlushInBackground()
{
    if (!m_file)
        return;
    // Waiting for the disk can take tens of milliseconds on a busy one: the
    // keys typed meanwhile would wait too. The wait happens on a thread of
    // its own, through a descriptor of its own, which outlives a journal
    // discarded in the meantime.
    const int handle = ::dup(m_file->handle());
    if (handle < 0) {
        Flush();
        return;
    }
    QThreadPool::globalInstance()->start([handle] {
        ::fdatasync(handle);
        ::close(handle);
    });
}

void EditJournal::Discard()
{
    m_flush->stop();
    if (m_file) {
        m_file->close();
        m_file->remove();
        m_file.reset();
    }
    m_lock.reset();  // unlocking removes the lock file
}

bool EditJournal::Adopt(const QString& journalPath)
{
    Discard();
    m_lock = TakeLock(journalPath);
    if (!m_lock)
        return false;
    m_file = std::make_unique<QFile>(journalPath);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_file.reset();
        m_lock.reset();
        return false;
    }
    return true;
}

QString EditJournal::FilePath() const
{
    return m_file ? m_file->fileName() : QString();
}

std::vector<EditJournal::Orphan> EditJournal::FindOrphans(const QString& folder)
{
    std::vector<Orphan> orphans;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Orphan orphan;
        orphan.journalPath = dir.filePath(name);
        const auto lock = TakeLock(orphan.journalPath);
        if (!lock)
            continue;  // its session is still running
        QFile file(orphan.journalPath);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A change counts once its line is whole: the last may have been
        // cut off by the kill.
        QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
        lines.removeLast();
        const QList<QByteArray> head = lines.isEmpty() ? QList<QByteArray>() : Fields(lines.first());
        if (head.size() != 5 || head[0] != kMagic || lines.size() < 2) {
            file.remove();
            continue;
        }
        orphan.testPath = QFile::decodeName(head[1]);
        orphan.stamp.Size = head[2].toULongLong();
        orphan.stamp.ModifiedNs = head[3].toLongLong();
        orphan.stamp.Hash = head[4].toULongLong();
        for (qsizetype i = 1; i < lines.size(); ++i)
            orphan.changes.push_back(Fields(lines[i]));
        orphan.lastChange = QFileInfo(file).lastModified();
        orphans.push_back(std::move(orphan));
    }
    return orphans;
}

void EditJournal::Remove(const QString& journalPath)
{
    QFile::remove(journalPath);
    QFile::remove(LockPath(journalPath));
}
