// The crash-recovery journal of an open test: every change is appended to a
// file in the user's state folder as it is made, so that the work survives
// the program being killed. A change costs one append of what it changed,
// never a rewrite of the test; what was appended reaches the disk within a
// second. The journal lives only until the test is saved or closed.
#pragma once

#include "model/Baza.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QFile;
class QLockFile;
class QTimer;

class EditJournal : public QObject
{
    Q_OBJECT

public:
    // The journals go to `folder`; empty: nothing is journaled.
    explicit EditJournal(const QString& folder, QObject* parent = nullptr);
    ~EditJournal() override;

    // The state folder of the program's journals: $XDG_STATE_HOME/testarion
    // when the desktop names one, else the application's local data folder.
    static QString DefaultFolder();

    // The changes of the test in `testPath`, whose file was `stamp` when
    // the first change came, go to a new journal from the next Append on.
    void Start(const QString& testPath, const TFileStamp& stamp);
    // Appends one change, made of fields of any bytes.
    void Append(const QList<QByteArray>& fields);
    // The test was saved or closed: the journal goes.
    void Discard();
    // Takes over a journal left by another session, to go on appending to it.
    bool Adopt(const QString& journalPath);
    // The file being written; empty until the first change.
    QString FilePath() const;
    // Makes what was appended durable now.
    void Flush();

    // A journal that no running session holds.
    struct Orphan
    {
        QString journalPath;
        QString testPath;
        TFileStamp stamp;
        std::vector<QList<QByteArray>> changes;
        QDateTime lastChange;
    };
    // Every journal in `folder` left by a session that is gone; journals
    // that hold no change are removed.
    static std::vector<Orphan> FindOrphans(const QString& folder);
    static void Remove(const QString& journalPath);

private:
    void Open();
    // Flush(), without holding up the program while the disk catches up.
    void FlushInBackground();

    QString m_folder;
    QString m_testPath;
    TFileStamp m_stamp;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QLockFile> m_lock;
    QTimer* m_flush;
};
