// The undo steps of a TestDocument. Each step holds what it needs to go
// both ways, and changes the test only through the document's primitives,
// which announce every change.
#pragma once

#include "model/Baza.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <vector>

class TestDocument;

class TestEdit : public QUndoCommand
{
public:
    TestEdit(TestDocument& document, const QString& text, QUndoCommand* parent = nullptr);

protected:
    // Reached by the steps through the base only, which the document trusts.
    void PutTitle(const std::string& title);
    void PutDescription(const std::string& description);
    void PutRanges(const std::vector<TScoreRange>& ranges);
    void PutGradeScale(const std::vector<TScoreRange>& ranges, bool percentage);
    void PutFontSize(int size);
    void PutQuestion(int row, const TQuestion& question);
    void InsertQuestions(int at, std::vector<std::unique_ptr<TQuestion>> questions);
    std::vector<std::unique_ptr<TQuestion>> TakeQuestions(int first, int count);
    void Move(int from, int to);
    void ShowQuestion(int row);

    TestDocument& m_document;
};

// The ids of the steps that merge with the one before them.
enum TestEditId { TitleEditId = 1, DescriptionEditId, RangesEditId, QuestionEditId };

// The title or the description.
class TextFieldEdit : public TestEdit
{
public:
    enum Field { Title, Description };
    TextFieldEdit(TestDocument& document, Field field, std::string before, std::string after);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Put(const std::string& value);
    Field m_field;
    std::string m_before;
    std::string m_after;
};

// The score ranges as a whole, which the pass threshold and the grade scale
// both change.
class RangesEdit : public TestEdit
{
public:
    RangesEdit(TestDocument& document, std::vector<TScoreRange> before, std::vector<TScoreRange> after);
    void redo() override;
    void undo() override;
    int id() const override { return RangesEditId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    std::vector<TScoreRange> m_before;
    std::vector<TScoreRange> m_after;
};

// A whole grade scale: the ranges and whether their bounds are percent or
// points. It never merges, not even with a threshold typed before it.
class GradeScaleEdit : public TestEdit
{
public:
    GradeScaleEdit(TestDocument& document, std::vector<TScoreRange> before, bool percentageBefore,
                   std::vector<TScoreRange> after, bool percentageAfter);
    void redo() override { PutGradeScale(m_after, m_percentageAfter); }
    void undo() override { PutGradeScale(m_before, m_percentageBefore); }

private:
    std::vector<TScoreRange> m_before;
    std::vector<TScoreRange> m_after;
    bool m_percentageBefore;
    bool m_percentageAfter;
};

class FontSizeEdit : public TestEdit
{
public:
    FontSizeEdit(TestDocument& document, int before, int after);
    void redo() override { PutFontSize(m_after); }
    void undo() override { PutFontSize(m_before); }

private:
    int m_before;
    int m_after;
};

// Any change within one question, kept as the question before and after.
// Typing into the same text of the same question merges: `mergeKey` names
// that text (0: the step never merges).
class QuestionEdit : public TestEdit
{
public:
    QuestionEdit(TestDocument& document, const QString& text, int row, const TQuestion& before,
                 const TQuestion& after, int mergeKey);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey ? QuestionEditId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_row;
    TQuestion m_before;
    TQuestion m_after;
    int m_mergeKey;
    bool m_done = false;  // redone once: the first redo is the edit itself
};

// Questions put in at a row; undone, they are taken out and kept.
class InsertQuestionsEdit : public TestEdit
{
public:
    InsertQuestionsEdit(TestDocument& document, const QString& text, int at,
                        std::vector<std::unique_ptr<TQuestion>> questions, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int m_at;
    int m_count;
    std::vector<std::unique_ptr<TQuestion>> m_kept;
};

// One question taken out; undone, it goes back where it was.
class RemoveQuestionEdit : public TestEdit
{
public:
    RemoveQuestionEdit(TestDocument& document, int row, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int m_row;
    std::vector<std::unique_ptr<TQuestion>> m_kept;
};

class MoveQuestionEdit : public TestEdit
{
public:
    MoveQuestionEdit(TestDocument& document, int from, int to);
    void redo() override;
    void undo() override;

private:
    int m_from;
    int m_to;
};
