// The one owner of the open test: its file, what was last read from or
// written to that file, and every change made to it. Each change is a step
// on the document's undo stack and is announced by a signal, so that the
// lists, labels and pages follow the test without being told by hand, and
// the test is written only when it holds something the file does not.
#pragma once

#include "app/TestFiles.h"
#include "model/Baza.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <vector>

class EditJournal;
class QWidget;
class TestEdit;

class TestDocument : public QObject
{
    Q_OBJECT

public:
    explicit TestDocument(QObject* parent = nullptr);
    ~TestDocument() override;

    // The open test, nullptr while none is open. Every change goes through
    // the edits below.
    const TTest* CurrentTest() const { return m_test.get(); }
    // The full path of its file; empty while no test is open.
    const QString& Path() const { return m_path; }
    const TestFileRecord& FileRecord() const { return m_file; }
    QUndoStack* UndoStack() { return &m_undo; }
    // The test holds changes its file does not.
    bool IsModified() const;

    // Takes `test`, read from or just written to `path` as `file` says, and
    // tells the pages through loaded(). Changes the pages make while they
    // show the test (a threshold put right, say) are no undo steps, yet
    // they leave the test modified.
    void Open(std::unique_ptr<TTest> test, const QString& path, const TestFileRecord& file);
    // Releases the test and its undo steps.
    void Close();

    // From the first change on, the changes are journaled in `folder`
    // (see EditJournal) until the test is saved or closed; empty: never.
    void UseJournalFolder(const QString& folder);
    EditJournal& Journal() const { return *m_journal; }
    // Makes again, in order, the changes a journal left by a killed session
    // holds, over the test just opened, and goes on journaling into it.
    // Changes that do not fit the test (it changed meanwhile) are left out;
    // returns how many were made.
    int Replay(const std::vector<QList<QByteArray>>& changes, const QString& journalPath);

    enum class SaveOutcome { Unchanged, Written, Declined };
    // Writes the test when its file does not hold it already. It asks first
    // (through Prompts, over `parent`) when the file changed on disk since
    // it was read or written, and when it was read only in part, keeping a
    // copy of the original then; "Nie" leaves the file as it is. A file that
    // has gone is written again. Throws when the write fails.
    SaveOutcome Save(QWidget* parent);

    // The edits, each one undo step. Texts are Windows-1250, as the test
    // holds them; rows and answers count from 0. Consecutive changes of the
    // same text merge into one step, as typing does in a text editor.
    void SetTitle(const std::string& title);
    void SetDescription(const std::string& description);
    void SetRanges(const std::vector<TScoreRange>& ranges);
    // The ranges and whether their bounds are percent, as one step: a
    // grade scale is set whole or not at all.
    void SetGradeScale(const std::vector<TScoreRange>& ranges, bool percentage);
    void SetPassThreshold(int percent);
    void SetFontSize(int size);
    void SetQuestionText(int row, const std::string& text);
    // Answers missing before `answer` are made first: only writing to an
    // answer makes it.
    void SetAnswerText(int row, int answer, const std::string& text);
    // `answer` scores 1, every other answer 0.
    void SetCorrectAnswer(int row, int answer);
    void AddAnswer(int row);
    void RemoveAnswer(int row, int answer);
    // Appends "Pytanie nr n" with its default answers; returns its row.
    // An answer added is named by its letter ("Odpowiedź D") until typed
    // over; none is added past ten, none removed below two.
    int AppendQuestion();
    void RemoveQuestion(int row);
    void MoveQuestion(int from, int to);
    // Puts a copy of the question right after it.
    void DuplicateQuestion(int row);
    // Appends copies of `sources` as one step; with `replaceFirst` the
    // first question goes in the same step.
    void ImportQuestions(const std::vector<const TQuestion*>& sources, bool replaceFirst);

signals:
    void titleChanged();
    void descriptionChanged();
    void rangesChanged();
    void fontSizeChanged();
    void questionChanged(int row);
    void questionsAboutToBeInserted(int first, int last);
    void questionsInserted(int first, int last);
    void questionsAboutToBeRemoved(int first, int last);
    void questionsRemoved(int first, int last);
    // Rows first to last changed places among themselves.
    void questionsReordered(int first, int last);
    // An undo or redo step asks for this question to be shown.
    void questionToShow(int row);
    void modifiedChanged(bool modified);
    // The test is about to be replaced or released: lists let go of it.
    void aboutToReplace();
    void loaded();
    void closed();

private:
    friend class TestEdit;
    // The primitive changes the undo steps are made of: each changes the
    // test and tells, recording nothing.
    void PutTitle(const std::string& title);
    void PutDescription(const std::string& description);
    void PutRanges(const std::vector<TScoreRange>& ranges);
    // The ranges and the flag, announced once.
    void PutGradeScale(const std::vector<TScoreRange>& ranges, bool percentage);
    void PutFontSize(int size);
    void PutQuestion(int row, const TQuestion& question);
    void InsertQuestions(int at, std::vector<std::unique_ptr<TQuestion>> questions);
    std::vector<std::unique_ptr<TQuestion>> TakeQuestions(int first, int count);
    void Move(int from, int to);

    // Records an edit of a question that changes nothing but that question.
    void EditQuestion(int row, int mergeKey, const std::function<void(TQuestion&)>& change,
                      const QString& text);
    // Records `edit` as a step, or applies it alone while the test is
    // being shown on opening.
    void Push(QUndoCommand* edit);
    void SetChangedOutsideUndo(bool changed);
    void UpdateModified();
    // Journals a change the primitives just made.
    void Note(const QList<QByteArray>& fields);
    bool ReplayOne(const QList<QByteArray>& change);

    std::unique_ptr<TTest> m_test;
    QString m_path;
    TestFileRecord m_file;
    QUndoStack m_undo;
    // Changes made while the test was being shown on opening.
    bool m_changedOutsideUndo = false;
    bool m_opening = false;
    bool m_replaying = false;
    EditJournal* m_journal;
    bool m_modified = false;  // as last announced
};

// The ranges as values, for an edit of them.
std::vector<TScoreRange> ScoreRangesOf(const TTest& test);
// The same bounds and grades, row by row.
bool SameRanges(const std::vector<TScoreRange>& a, const std::vector<TScoreRange>& b);
