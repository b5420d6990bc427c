/*
 * Carries out each undo step by calling the document's primitives through the TestEdit base, which
 * the document befriends; the primitives announce every change. A step keeps either the values
 * before and after or, for insertions and removals, the questions themselves while they are out of
 * the test. QUndoStack runs redo once when a step is pushed, then undo and redo in turn. Steps
 * sharing an id are offered to mergeWith.
 */
#include "TestEdits.h"

#include "TestDocument.h"

TestEdit::TestEdit(TestDocument& document, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , m_document(document)
{
}

void TestEdit::PutTitle(const std::string& title)
{
    m_document.PutTitle(title);
}

void TestEdit::PutDescription(const std::string& description)
{
    m_document.PutDescription(description);
}

void TestEdit::PutRanges(const std::vector<TScoreRange>& ranges)
{
    m_document.PutRanges(ranges);
}

void TestEdit::PutGradeScale(const std::vector<TScoreRange>& ranges, bool percentage)
{
    m_document.PutGradeScale(ranges, percentage);
}

void TestEdit::PutFontSize(int size)
{
    m_document.PutFontSize(size);
}

void TestEdit::PutQuestion(int row, const TQuestion& question)
{
    m_document.PutQuestion(row, question);
}

void TestEdit::InsertQuestions(int at, std::vector<std::unique_ptr<TQuestion>> questions)
{
    m_document.InsertQuestions(at, std::move(questions));
}

std::vector<std::unique_ptr<TQuestion>> TestEdit::TakeQuestions(int first, int count)
{
    return m_document.TakeQuestions(first, count);
}

void TestEdit::Move(int from, int to)
{
    m_document.Move(from, to);
}

void TestEdit::ShowQuestion(int row)
{
    // Emitted from here on the document's behalf, so that an undone or redone step can bring its
    // question into view.
    emit m_document.questionToShow(row);
}

// The text is the step's name in the undo stack.
TextFieldEdit::TextFieldEdit(TestDocument& document, Field field, std::string before, std::string after)
    : TestEdit(document, field == Title ? QStringLiteral("tytuł") : QStringLiteral("opis"))
    , m_field(field)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void TextFieldEdit::Put(const std::string& value)
{
    if (m_field == Title)
        PutTitle(value);
    else
        PutDescription(value);
}

void TextFieldEdit::redo()
{
    Put(m_after);
}

void TextFieldEdit::undo()
{
    Put(m_before);
}

int TextFieldEdit::id() const
{
    return m_field == Title ? TitleEditId : DescriptionEditId;
}

bool TextFieldEdit::mergeWith(const QUndoCommand* other)
{
    // QUndoStack offers only a step with the same id, so `other` is a TextFieldEdit of the same
    // field; this step keeps its own before and takes the newer after. Typing "A" to "AB", then
    // "AB" to "ABC", leaves one step from "A" to "ABC".
    m_after = static_cast<const TextFieldEdit*>(other)->m_after;
    // Typed back to where it began, the step is no step at all.
    setObsolete(m_after == m_before);
    return true;
}

RangesEdit::RangesEdit(TestDocument& document, std::vector<TScoreRange> before,
                       std::vector<TScoreRange> after)
    : TestEdit(document, QStringLiteral("progi ocen"))
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void RangesEdit::redo()
{
    PutRanges(m_after);
}

void RangesEdit::undo()
{
    PutRanges(m_before);
}

bool RangesEdit::mergeWith(const QUndoCommand* other)
{
    // Any two consecutive range edits merge, whatever changed: the first before stays and the
    // latest after wins.
    m_after = static_cast<const RangesEdit*>(other)->m_after;
    return true;
}

GradeScaleEdit::GradeScaleEdit(TestDocument& document, std::vector<TScoreRange> before, bool percentageBefore,
                               std::vector<TScoreRange> after, bool percentageAfter)
    : TestEdit(document, QStringLiteral("skala ocen"))
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_percentageBefore(percentageBefore)
    , m_percentageAfter(percentageAfter)
{
}

FontSizeEdit::FontSizeEdit(TestDocument& document, int before, int after)
    : TestEdit(document, QStringLiteral("rozmiar czcionki"))
    , m_before(before)
    , m_after(after)
{
}

QuestionEdit::QuestionEdit(TestDocument& document, const QString& text, int row, const TQuestion& before,
                           const TQuestion& after, int mergeKey)
    : TestEdit(document, text)
    , m_row(row)
    , m_mergeKey(mergeKey)
{
    m_before.CopyFrom(before);
    m_after.CopyFrom(after);
}

void QuestionEdit::redo()
{
    PutQuestion(m_row, m_after);
    // The first redo comes from the push, while the question is already on screen, so only later
    // redos ask for it to be shown.
    if (m_done)
        ShowQuestion(m_row);
    m_done = true;
}

void QuestionEdit::undo()
{
    PutQuestion(m_row, m_before);
    ShowQuestion(m_row);
}

bool QuestionEdit::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const QuestionEdit*>(other);
    // A key of 0 gives id -1 and never gets here; steps with a key merge only on the same row and
    // the same key.
    if (next->m_row != m_row || next->m_mergeKey != m_mergeKey)
        return false;
    m_after.CopyFrom(next->m_after);
    return true;
}

InsertQuestionsEdit::InsertQuestionsEdit(TestDocument& document, const QString& text, int at,
                                         std::vector<std::unique_ptr<TQuestion>> questions, QUndoCommand* parent)
    : TestEdit(document, text, parent)
    , m_at(at)
    , m_count(int(questions.size()))
    , m_kept(std::move(questions))
{
}

void InsertQuestionsEdit::redo()
{
    // The questions go to the test and the step holds nothing until undo takes the same rows back.
    InsertQuestions(m_at, std::move(m_kept));
    m_kept.clear();
}

void InsertQuestionsEdit::undo()
{
    // Relies on the stack order: on undo the rows from `m_at` are the ones this step put in.
    m_kept = TakeQuestions(m_at, m_count);
}

RemoveQuestionEdit::RemoveQuestionEdit(TestDocument& document, int row, QUndoCommand* parent)
    : TestEdit(document, QStringLiteral("usunięcie pytania"), parent)
    , m_row(row)
{
}

void RemoveQuestionEdit::redo()
{
    // Redo on push takes the question out; the step owns it until undo.
    m_kept = TakeQuestions(m_row, 1);
}

void RemoveQuestionEdit::undo()
{
    InsertQuestions(m_row, std::move(m_kept));
    m_kept.clear();
}

MoveQuestionEdit::MoveQuestionEdit(TestDocument& document, int from, int to)
    : TestEdit(document, QStringLiteral("przeniesienie pytania"))
    , m_from(from)
    , m_to(to)
{
}

void MoveQuestionEdit::redo()
{
    // Undo moves the question back from `m_to` to `m_from`; each way, the view follows the
    // question to its new row.
    Move(m_from, m_to);
    ShowQuestion(m_to);
}

void MoveQuestionEdit::undo()
{
    Move(m_to, m_from);
    ShowQuestion(m_from);
}
