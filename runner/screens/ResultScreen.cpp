// The result: who took the test, the score, the verdict, a review of every
// answer, and storing the attempt in the teacher's results file.

#include "runner/TRunner.h"

#include "model/ResultsCsv.h"
#include "runner/ResultsFile.h"
#include "runner/RunnerPrompts.h"
#include "runner/screens/Common.h"
#include "text/Cp1250.h"
#include "ui/Fonts.h"

#include "model/AttemptJournal.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column indices of the review table, in the order of its header labels.
enum ReviewColumn { NumberColumn, QuestionColumn, ChosenColumn, CorrectColumn, MarkColumn };

// An answer under the letter the student saw it by.
QString AnswerText(const TAskedQuestion& question, int answer, int shownLetter)
{
    // The letter is the one the student saw, while the text is taken by the test's own index;
    // simplified() folds line breaks and runs of spaces so the text fits one cell.
    return QString::fromStdString(AnswerLetter(shownLetter)) + QStringLiteral(". ")
         + FromCp1250(question.Answers[answer]->Text).simplified();
}

// Lists every correct answer under its shown letter, sorted by that letter: correct answers 0 and
// 2 shown as C and A read "A. …; C. …". The text is "brak" when the question has no correct
// answer.
QString CorrectText(const TAskedQuestion& question, const TAttemptOrder& order, int index)
{
    std::vector<std::pair<int, int>> shown;  // letter, answer
    for (int answer : CorrectAnswers(question))
        shown.emplace_back(order.ShownAnswer(index, answer), answer);
    std::sort(shown.begin(), shown.end());
    QStringList answers;
    for (const auto& [letter, answer] : shown)
        answers << AnswerText(question, answer, letter);
    return answers.isEmpty() ? QStringLiteral("brak") : answers.join(QStringLiteral("; "));
}

// A cell that is only enabled: it cannot be selected or edited.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

// Builds the result page once; ShowResult fills it for each finished attempt.
void TRunner::BuildResultScreen()
{
    auto* screen = new QWidget(m_screens);
    screen->setObjectName(QStringLiteral("resultScreen"));
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);

    lblStudent = MakeLabel(screen, "lblStudent", 16, true, true);
    layout->addWidget(lblStudent);
    lblScore = MakeLabel(screen, "lblScore", 18, true, false);
    layout->addWidget(lblScore);
    lblVerdict = MakeLabel(screen, "lblVerdict", 30, true, true);
    QPalette maroon = lblVerdict->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblVerdict->setPalette(maroon);
    layout->addWidget(lblVerdict);

    // Five columns, matching ReviewColumn; the rows are set by FillReview.
    tblReview = new QTableWidget(0, 5, screen);
    tblReview->setObjectName(QStringLiteral("tblReview"));
    tblReview->setAccessibleName(QStringLiteral("Przegląd odpowiedzi"));
    tblReview->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Pytanie"),
                                          QStringLiteral("Twoja odpowiedź"),
                                          QStringLiteral("Poprawna odpowiedź"),
                                          QStringLiteral("Ocena")});
    tblReview->verticalHeader()->hide();
    // Tab leaves the review for the buttons below it.
    tblReview->setTabKeyNavigation(false);
    tblReview->setWordWrap(true);
    tblReview->setSelectionMode(QAbstractItemView::NoSelection);
    tblReview->setFont(DesignFont(14));
    QHeaderView* header = tblReview->horizontalHeader();
    // The three text columns share the spare width, while the number and mark columns shrink to
    // their contents.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(QuestionColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ChosenColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(CorrectColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(MarkColumn, QHeaderView::ResizeToContents);
    layout->addWidget(tblReview, 1);
    // Wrapped texts take the height their column's width gives them.
    connect(header, &QHeaderView::sectionResized, tblReview,
            [this] { tblReview->resizeRowsToContents(); });

    lblSaved = MakeLabel(screen, "lblSaved", 14, false, true);
    // The saved message can be selected, so the path of the results file can be copied.
    lblSaved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblSaved);

    auto* buttons = new QHBoxLayout;
    imgSaveAs = MakeButton(screen, "imgSaveAs", "zapisz_wyniki_jako",
                           QStringLiteral("Zapisz wyniki jako…"), QSize(200, 32));
    auto* imgClose = MakeButton(screen, "imgClose", "zakoncz", QStringLiteral("Zakończ"),
                                QSize(149, 32));
    buttons->addWidget(imgSaveAs);
    buttons->addStretch(1);
    buttons->addWidget(imgClose);
    layout->addLayout(buttons);
    connect(imgSaveAs, &PictureButton::clicked, this, &TRunner::imgSaveAsClick);
    connect(imgClose, &PictureButton::clicked, this, &TRunner::imgCloseClick);

    m_screens->insertWidget(ResultScreen, screen);
}

// The clock stops and the finish is journaled before scoring, so time spent on this screen does
// not count.
void TRunner::ShowResult()
{
    StopClock();
    Journal(JournalFinishLine(m_usedBefore));
    const TScore score = ScoreAttempt(*m_test, m_asked, m_choices);
    const QString name = edtName->text().trimmed();
    const QString className = edtClass->text().trimmed();
    // Reads "Name, klasa X", or the name alone when the class is left empty.
    QString student = className.isEmpty() ? name
                                          : QStringLiteral("%1, klasa %2").arg(name, className);
    if (m_timeUp)
        student += QStringLiteral("\nCzas minął: test zakończono z odpowiedziami zaznaczonymi do tej pory.");
    lblStudent->setText(student);
    lblScore->setText(QStringLiteral("Wynik: %1 z %2 pkt (%3%)")
                          .arg(score.Points)
                          .arg(score.Maximum)
                          .arg(score.Percent));
    // The verdict is the description of the score range the score falls in; it is hidden when
    // there is no range or the description is blank.
    const QString verdict = score.Range ? FromCp1250(score.Range->Description).trimmed()
                                        : QString();
    lblVerdict->setText(verdict);
    lblVerdict->setVisible(!verdict.isEmpty());
    FillReview();
    // The result is shown before storing, so a failure dialog opens over it.
    m_screens->setCurrentIndex(ResultScreen);

    // The record is kept in m_record, so "Zapisz wyniki jako…" can write the same attempt to
    // another file. m_resultsSaved stays false until a store succeeds.
    TResultRecord record;
    record.Time = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    record.Name = name.toStdString();
    record.ClassName = className.toStdString();
    record.Points = score.Points;
    record.Maximum = score.Maximum;
    record.Percent = score.Percent;
    record.Verdict = verdict.toStdString();
    // The choices go out in the test's own order, together with the seed that produced the
    // student's order.
    record.Choices = ChoiceLetters(m_choices);
    record.Seed = m_seed.toStdString();
    m_record = record;
    m_resultsSaved = false;
    StoreResults(m_resultsPath);
}

void TRunner::FillReview()
{
    // Only right or wrong, unless the teacher lets the key be shown: the
    // next student in the seat must not read it.
    tblReview->setColumnHidden(ChosenColumn, !m_settings.ShowKey);
    tblReview->setColumnHidden(CorrectColumn, !m_settings.ShowKey);
    // One row per question; rows follow the student's order, while choices are looked up in the
    // test's order.
    tblReview->setRowCount(static_cast<int>(m_asked.size()));
    // In the order the student met the questions, under the letters seen.
    for (int row = 0; row < static_cast<int>(m_asked.size()); ++row) {
        const int index = m_order.QuestionAt(row);
        const TAskedQuestion& question = m_asked[index];
        const int chosen = m_choices[index];
        // An unanswered question (chosen below 0) is marked "źle".
        const bool right = IsCorrect(question, chosen);
        tblReview->setItem(row, NumberColumn, Cell(QString::number(row + 1)));
        tblReview->setItem(row, QuestionColumn, Cell(FromCp1250(question.Question->Text).simplified()));
        tblReview->setItem(row, ChosenColumn,
                           Cell(chosen >= 0
                                    ? AnswerText(question, chosen, m_order.ShownAnswer(index, chosen))
                                    : QStringLiteral("brak odpowiedzi")));
        tblReview->setItem(row, CorrectColumn, Cell(CorrectText(question, m_order, index)));
        QTableWidgetItem* mark = Cell(right ? QStringLiteral("dobrze") : QStringLiteral("źle"));
        mark->setForeground(right ? QColor(0, 110, 0) : QColor(170, 0, 0));
        QFont bold = tblReview->font();
        bold.setBold(true);
        mark->setFont(bold);
        tblReview->setItem(row, MarkColumn, mark);
    }
    tblReview->resizeRowsToContents();
    // No cell is picked out before the student moves through the review.
    tblReview->setCurrentItem(nullptr);
}

// Appends the record to the file at path. On success it remembers that file, clears the journal
// and hides the save button, so the same attempt is not appended twice. On failure the journal and
// the button stay, and the error is shown both under the review and in a dialog.
void TRunner::StoreResults(const QString& path)
{
    QString error;
    if (AppendResult(path, m_record, VerdictColumnName(*m_test), error)) {
        m_resultsSaved = true;
        // Safe in the results file: nothing left to go on with after a crash.
        m_journal.Remove();
        m_resultsPath = path;
        lblSaved->setText(QStringLiteral("Wyniki zapisano w pliku „%1”.").arg(path));
        imgSaveAs->hide();
        return;
    }
    // The result stays on screen, and another file can be chosen.
    lblSaved->setText(error + QStringLiteral(" Wybierz inny plik przyciskiem „Zapisz wyniki jako…”."));
    imgSaveAs->show();
    RunnerPrompts::Current().Error(this, error);
}

void TRunner::imgSaveAsClick()
{
    // The dialog starts from the last path used; an empty answer means the student cancelled, and
    // nothing is stored.
    const QString path = RunnerPrompts::Current().SaveResultsFileName(this, m_resultsPath);
    if (!path.isEmpty())
        StoreResults(path);
}

void TRunner::imgCloseClick()
{
    // Closing goes through closeEvent, like any other way of closing the window.
    close();
}
