// The test runner's window: a start screen asking who takes the test, one
// screen per question, and the result with a review of every answer. The
// finished attempt is appended to the teacher's results file beside the test.
// The lab settings beside the test (overridden from the command line) give
// each student an order of their own, a time limit and a review with or
// without the key; the attempt is journaled as it goes and offered again
// when the runner starts on the same test after a crash.
#pragma once

#include "model/AttemptOrder.h"
#include "model/Baza.h"
#include "model/LabSettings.h"
#include "model/ResultsCsv.h"
#include "model/Scoring.h"
#include "runner/JournalFile.h"
#include "runner/RunnerOptions.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class PictureButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;

class TRunner : public QWidget
{
    Q_OBJECT

public:
    enum Screen { StartScreen, QuestionScreen, ResultScreen };

    explicit TRunner(QWidget* parent = nullptr);
    ~TRunner() override;

    // What the command line says over the settings file; before OpenTest.
    void SetOverrides(const LabOverrides& overrides) { m_overrides = overrides; }
    // The clock the time limit runs by, in milliseconds from any start;
    // a steady clock unless a test gives its own.
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // Reads the test at `path` and shows its start screen. A test that
    // cannot be taken is refused with the reason shown; false then.
    bool OpenTest(const QString& path);
    // Asks for a test in `folder` until one can be taken; false when the
    // student cancels the dialog.
    bool cmdChooseTest(const QString& folder);

    int ScreenIndex() const;
    // The position of the question shown, 0-based (the student's order).
    int CurrentQuestion() const { return m_current; }
    // The chosen answers in the test's own order.
    const TChoices& Choices() const { return m_choices; }
    const TLabSettings& Settings() const { return m_settings; }
    const TAttemptOrder& Order() const { return m_order; }
    // The time the attempt has taken so far, in milliseconds.
    qint64 UsedMs() const;
    // Where the results go: "<test> – wyniki.csv" beside the test.
    QString ResultsPath() const { return m_resultsPath; }
    // Whether the finished attempt has been stored in a results file.
    bool ResultsSaved() const { return m_resultsSaved; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStartScreen();
    void BuildQuestionScreen();
    void BuildResultScreen();
    void BuildKeys();

    void imgStartClick();
    void imgPreviousClick();
    void imgNextClick();
    void imgFinishTestClick();
    void imgCloseClick();
    void imgSaveAsClick();

    void LoadLabSettings(const QString& testPath);
    void OfferToResume();
    void BeginAttempt();
    void StopClock();
    void StartQuestions(int position);
    void Tick();
    void UpdateCountdown();
    void Journal(const std::string& line);

    void ShowQuestion(int index);
    void ShowAnswers(const TAskedQuestion& question);
    void UpdateStrip();
    void Choose(int answer);
    void GoOn();
    void cmdFinishTest();
    void ShowResult();
    void FillReview();
    void StoreResults(const QString& path);

    std::unique_ptr<TTest> m_test;
    QString m_testPath;
    std::vector<TAskedQuestion> m_asked;
    TChoices m_choices;  // the test's own order
    int m_current = 0;   // a position in m_order
    TLabSettings m_settings;
    LabOverrides m_overrides;
    TAttemptOrder m_order;
    QString m_seed;  // empty: the test's order

    std::function<qint64()> m_clock;
    qint64 m_startedAt = 0;   // the clock when this run of the attempt began
    qint64 m_usedBefore = 0;  // the time used before a crash
    qint64 m_journaledAt = 0; // the time last written to the journal
    bool m_running = false;
    bool m_warned = false;
    bool m_timeUp = false;
    QTimer* m_tick = nullptr;
    JournalFile m_journal;
    QString m_resultsPath;
    TResultRecord m_record;
    bool m_resultsSaved = false;

    QStackedWidget* m_screens = nullptr;
    // Start screen.
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblQuestionCount = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtClass = nullptr;
    // Question screen.
    QWidget* m_questionScreen = nullptr;
    QLabel* lblQuestionNumber = nullptr;
    QLabel* lblQuestionText = nullptr;
    QWidget* m_answers = nullptr;
    QVBoxLayout* m_answerRows = nullptr;
    QButtonGroup* m_answerGroup = nullptr;
    QHBoxLayout* m_strip = nullptr;
    std::vector<QPushButton*> m_stripButtons;
    PictureButton* imgPrevious = nullptr;
    PictureButton* imgNext = nullptr;
    QLabel* lblTimeLeft = nullptr;
    QLabel* lblTimeWarning = nullptr;
    // Result screen.
    QLabel* lblStudent = nullptr;
    QLabel* lblScore = nullptr;
    QLabel* lblVerdict = nullptr;
    QLabel* lblSaved = nullptr;
    QTableWidget* tblReview = nullptr;
    PictureButton* imgSaveAs = nullptr;
};
