// Crash recovery at start: the changes journaled by a session that was
// killed are offered back, one test at a time.

#include "app/TForm1.h"

#include "app/EditJournal.h"
#include "app/Guarded.h"
#include "app/Prompts.h"
#include "app/TestDocument.h"
#include "app/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// "1 zmiana", "3 zmiany", "5 zmian", "22 zmiany", "12 zmian".
QString ChangeCount(int count)
{
    const int tens = count % 100;
    const int ones = count % 10;
    const char* word = count == 1 ? "zmiana"
                       : (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) ? "zmiany"
                                                                               : "zmian";
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(word));
}

// The changes as the user made them: keys typed one after another into the
// same text were journaled one by one, yet they were one change.
int ChangesMade(const std::vector<QList<QByteArray>>& journaled)
{
    int made = 0;
    QList<QByteArray> previousText;
    for (const QList<QByteArray>& change : journaled) {
        const bool typing = !change.isEmpty() && (change[0] == "T" || change[0] == "D" || change[0] == "Q");
        // The kind of change and, for a question, its row.
        const QList<QByteArray> text = typing ? change.mid(0, change[0] == "Q" ? 2 : 1) : QList<QByteArray>();
        if (!typing || text != previousText)
            ++made;
        previousText = text;
    }
    return made;
}

// A name beside `path` that no file has: "NAME (przywrócony).test", then
// "NAME (przywrócony 2).test", …
QString RecoveredCopyPath(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    QString candidate;
    for (int n = 1; candidate.isEmpty() || QFileInfo::exists(candidate); ++n) {
        const QString mark = n == 1 ? QStringLiteral("przywrócony") : QStringLiteral("przywrócony %1").arg(n);
        candidate = folder.filePath(QStringLiteral("%1 (%2).test").arg(info.completeBaseName(), mark));
    }
    return candidate;
}

} // namespace

void TForm1::OfferRecovery(const QString& journalFolder)
{
    m_document->UseJournalFolder(journalFolder);
    for (const EditJournal::Orphan& orphan : EditJournal::FindOrphans(journalFolder)) {
        const QString question = QStringLiteral("Przywrócić niezapisane zmiany testu „%1” (%2, ostatnia o %3)?")
                                     .arg(QFileInfo(orphan.testPath).fileName(),
                                          ChangeCount(ChangesMade(orphan.changes)),
                                          orphan.lastChange.toString(QStringLiteral("HH:mm")));
        if (!Prompts::Current().Confirm(this, question)) {
            EditJournal::Remove(orphan.journalPath);
            continue;
        }
        // A test restored before this one is written and closed first.
        if (CurrentTest()) {
            if (!SaveOrDiscard())
                return;
            CloseTest();
        }
        RunGuarded(this, [this, &orphan] { Restore(orphan); });
    }
}

void TForm1::Restore(const EditJournal::Orphan& orphan)
{
    const std::string path = QFile::encodeName(orphan.testPath).toStdString();
    const bool changedMeanwhile = CompareFileWithStamp(path, orphan.stamp) != TFileState::AsStamped;
    TestFileRecord record;
    auto test = ReadTestFile(orphan.testPath, [this](const std::string& message) { ReportReadingError(message); },
                             &record);
    if (!changedMeanwhile) {
        OpenDocument(std::move(test), orphan.testPath, record, SummaryPage);
        m_document->Replay(orphan.changes, orphan.journalPath);
        return;
    }
    // The other version stays as it is: the changes go into a copy of it.
    const QString copy = RecoveredCopyPath(orphan.testPath);
    Prompts::Current().Message(
        this, QStringLiteral("Plik „%1” zmieniono od czasu, gdy powstały te zmiany. Zostaną przywrócone "
                             "w kopii „%2”, a plik zostanie bez zmian.")
                  .arg(QDir::toNativeSeparators(orphan.testPath), QFileInfo(copy).fileName()));
    TestFileRecord copyRecord;
    copyRecord.Stamp = WriteTestFile(*test, copy);
    OpenDocument(std::move(test), copy, copyRecord, SummaryPage);
    m_document->Replay(orphan.changes, orphan.journalPath);
    SaveCurrentTest();
}
