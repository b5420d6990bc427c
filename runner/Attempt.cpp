// The attempt behind the screens: the lab settings, the student's order,
// the clock of the time limit, and the journal that lets an attempt go on
// after a crash.

#include "runner/TRunner.h"

#include "model/AttemptJournal.h"
#include "runner/RunnerPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// One minute in milliseconds. It serves as the unit of the time limit and as the point where the
// warning appears, and it turns journaled time into whole minutes: 150000 ms / kMinute = 2.
constexpr qint64 kMinute = 60 * 1000;
// How often the time used goes into the journal: a crash costs the student
// no more than this.
constexpr qint64 kJournalTimeEvery = 10 * 1000;

// Monotonic milliseconds counted from the first call, since the timer starts lazily. Only
// differences between two calls mean anything. Whenever m_clock is set, it is used in place of
// this clock.
qint64 SteadyClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// An empty seed keeps the test's own order. Otherwise the seed text becomes an unsigned 64-bit
// number for ShuffledOrder. OfferToResume passes the journaled seed back through here.
TAttemptOrder OrderFor(const std::vector<TAskedQuestion>& asked, const QString& seed)
{
    return seed.isEmpty() ? TestOrder(asked) : ShuffledOrder(asked, seed.toULongLong());
}

} // namespace

// The settings file sits beside the test and is named from the test's base name. Settings are
// reset to defaults first, so a missing or unopenable file leaves the defaults. Problems in the
// file only warn, with the path. Command-line overrides are applied last, so they win over the
// file.
void TRunner::LoadLabSettings(const QString& testPath)
{
    const QFileInfo test(testPath);
    const QString path = test.dir().filePath(
        QString::fromStdString(LabSettingsFileName(test.completeBaseName().toStdString())));
    m_settings = TLabSettings();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        m_settings = ReadLabSettings(file.readAll().toStdString(), [&path](const std::string& problem) {
            qWarning("%s: %s", qPrintable(path), problem.c_str());
        });
    m_overrides.ApplyTo(m_settings);
}

// m_usedBefore holds time from earlier runs of the clock, including time restored from a journal.
// While running, the time since m_startedAt is added: before 30000, started at 5000, now 12000
// gives 37000.
qint64 TRunner::UsedMs() const
{
    return m_usedBefore + (m_running ? (m_clock ? m_clock() : SteadyClock()) - m_startedAt : 0);
}

// A fresh attempt: a new seed when shuffling, every choice -1 (unanswered) and no time used. The
// journal is started afresh with the start record before the first question is shown.
void TRunner::BeginAttempt()
{
    // A random 32-bit value is kept as decimal text, so it can be stored in the journal. The seed
    // is empty when not shuffling.
    m_seed = m_settings.Shuffle ? QString::number(QRandomGenerator::system()->generate())
                                : QString();
    m_order = OrderFor(m_asked, m_seed);
    m_choices.assign(m_asked.size(), -1);
    m_usedBefore = 0;
    TJournalStart start;
    start.TestPath = QFileInfo(m_testPath).absoluteFilePath().toStdString();
    start.QuestionCount = static_cast<int>(m_asked.size());
    start.Name = edtName->text().trimmed().toStdString();
    start.ClassName = edtClass->text().trimmed().toStdString();
    start.Seed = m_seed.toStdString();
    QString error;
    // Without a journal the attempt still goes on; only a crash would lose it.
    if (!m_journal.Start(JournalFile::PathFor(m_testPath), JournalStartText(start), error))
        qWarning("%s", qPrintable(error));
    StartQuestions(0);
}

// Shared by a fresh start and a resume. The start time restarts from now while m_usedBefore keeps
// the earlier time. The next time line is due 10 s after the time already used. The countdown is
// computed at once, so a resumed attempt already over its limit ends without waiting for a tick.
void TRunner::StartQuestions(int position)
{
    m_startedAt = m_clock ? m_clock() : SteadyClock();
    m_journaledAt = m_usedBefore;
    m_running = true;
    m_warned = false;
    m_timeUp = false;
    lblTimeWarning->hide();
    lblTimeLeft->setVisible(m_settings.TimeLimitMinutes > 0);
    m_screens->setCurrentIndex(QuestionScreen);
    UpdateStrip();
    ShowQuestion(position);
    m_tick->start();
    UpdateCountdown();
}

void TRunner::StopClock()
{
    // The running time must be folded in before m_running is cleared, because UsedMs adds that
    // part only while m_running is true.
    m_usedBefore = UsedMs();
    m_running = false;
    m_tick->stop();
}

void TRunner::Tick()
{
    if (!m_running)
        return;
    const qint64 used = UsedMs();
    // Journaled at 20000 with 29750 used: no line yet. At 30000 a line is written and 30000
    // becomes the new mark.
    if (used - m_journaledAt >= kJournalTimeEvery) {
        Journal(JournalTimeLine(used));
        m_journaledAt = used;
    }
    UpdateCountdown();
}

void TRunner::UpdateCountdown()
{
    // With no limit (0 or less) nothing is counted down and the attempt never ends on time.
    if (!m_running || m_settings.TimeLimitMinutes <= 0)
        return;
    const qint64 left = m_settings.TimeLimitMinutes * kMinute - UsedMs();
    if (left <= 0) {
        // Finished on time with what was answered: nothing left to ask.
        m_timeUp = true;
        ShowResult();
        return;
    }
    // Rounded up to whole seconds, so 0:00 never shows while time remains: 59001 ms gives 60 s,
    // shown as "1:00"; 1 ms gives "0:01".
    const qint64 seconds = (left + 999) / 1000;
    lblTimeLeft->setText(QStringLiteral("Pozostały czas: %1:%2")
                             .arg(seconds / 60)
                             .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    // Shown once per run of questions, guarded by m_warned, which StartQuestions resets.
    if (left <= kMinute && !m_warned) {
        m_warned = true;
        lblTimeWarning->setText(QStringLiteral("Została minuta. Potem test zakończy się sam, "
                                               "z odpowiedziami zaznaczonymi do tej pory."));
        lblTimeWarning->show();
        QPalette red = lblTimeLeft->palette();
        red.setColor(QPalette::WindowText, QColor(170, 0, 0));
        lblTimeLeft->setPalette(red);
    }
}

void TRunner::Journal(const std::string& line)
{
    // Skipped when no journal is open, for instance after Start failed. A failed append only warns
    // and the attempt goes on.
    if (m_journal.IsOpen() && !m_journal.Append(line))
        qWarning("The attempt's journal could not be written.");
}

// Called by OpenTest once the start screen is shown. A journal that cannot be read, has a
// different question count, or is declined is set aside. An accepted one restores name, class,
// seed, order, choices and time, and is reopened for appending without truncating.
void TRunner::OfferToResume()
{
    const QString path = JournalFile::PathFor(m_testPath);
    if (!QFile::exists(path))
        return;
    TJournal journal;
    if (!ReadJournal(JournalFile::Read(path), journal)
        || journal.Start.QuestionCount != static_cast<int>(m_asked.size())) {
        // Not ours to go on with (the test has changed since): kept aside.
        JournalFile::SetAside(path);
        return;
    }
    const QString name = QString::fromStdString(journal.Start.Name);
    const QString className = QString::fromStdString(journal.Start.ClassName);
    // Choices minus the unanswered ones: 20 choices with 5 at -1 gives 15.
    const int answered = static_cast<int>(journal.Choices.size()) - UnansweredCount(journal.Choices);
    const QString question =
        QStringLiteral("Rozwiązywanie tego testu zostało przerwane: %1%2, odpowiedzi: %3 z %4, "
                       "upłynęło %5 min. Kontynuować?")
            .arg(name, className.isEmpty() ? QString() : QStringLiteral(" (klasa %1)").arg(className))
            .arg(answered)
            .arg(journal.Choices.size())
            .arg(journal.UsedMs / kMinute);
    if (!RunnerPrompts::Current().Confirm(this, question)) {
        JournalFile::SetAside(path);
        return;
    }
    edtName->setText(name);
    edtClass->setText(className);
    m_seed = QString::fromStdString(journal.Start.Seed);
    m_order = OrderFor(m_asked, m_seed);
    m_choices = journal.Choices;
    m_usedBefore = journal.UsedMs;
    QString error;
    if (!m_journal.Continue(path, error))
        qWarning("%s", qPrintable(error));
    // m_running stays false, so UsedMs reports the journaled time alone and no clock runs.
    if (journal.Finished) {
        m_running = false;
        ShowResult();
        return;
    }
    // Back where the student last answered, in the student's own order.
    const auto& shown = m_order.Questions;
    // LastQuestion is looked up in the shown order. When it is not there, the attempt starts from
    // the first position.
    const auto at = std::find(shown.begin(), shown.end(), journal.LastQuestion);
    StartQuestions(at == shown.end() ? 0 : static_cast<int>(at - shown.begin()));
}
