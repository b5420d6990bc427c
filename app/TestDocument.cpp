/*
 * Holds the one open test with its path, its file record, an undo stack and a crash journal. The
 * public setters check whether anything would change and, if so, wrap the change in an undo step
 * pushed through Push. The Put methods, InsertQuestions, TakeQuestions and Move change the model,
 * record the change through Note and emit the matching signal. Replay feeds journal records back
 * through those same methods while journalling is off. The test counts as modified while the undo
 * stack is not clean or a change was made off the stack, and modifiedChanged fires only when that
 * state flips. Save checks the file on disk against its stamp before overwriting it.
 */
#include "TestDocument.h"

#include "EditJournal.h"
#include "Prompts.h"
#include "TestEdits.h"

#include "model/Answers.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Blanks at a line's end never reach a reader of the file.
std::string WithoutTrailingBlanks(const std::string& text)
{
    // Every byte up to and including the space counts as a blank, tabs and line breaks among them.
    // The cast to unsigned char keeps bytes of 0x80 and above from reading as negative, which
    // would strip them too. For example "Ala \t\n" becomes "Ala".
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(0, end);
}

// What the steps of the question editor say they undo.
QString AnswerName(int answer)
{
    // Answer 0 is "A" and answer 25 is "Z". From 26 on, the answer's number counted from 1 is
    // used, so 26 gives "27".
    return answer < 26 ? QString(QChar(u'A' + answer)) : QString::number(answer + 1);
}

// The keys that let typing into one text of a question merge into one step.
constexpr int kQuestionTextKey = 1;
// Answer n merges under key 2 + n, so answer 0 uses 2 and answer 3 uses 5, apart from the question
// text's key 1. The other question edits pass 0.
constexpr int kFirstAnswerTextKey = 2;

// Copies the bytes as they are, embedded zeros included, with no change of encoding; Text below is
// its exact inverse.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string Text(const QByteArray& bytes)
{
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// A question as journal fields, and back.
void AddQuestionFields(QList<QByteArray>& fields, const TQuestion& question)
{
    // The layout is text, kind, font size, AnswerCount, the number of answers held, then a text
    // and a score for each answer. A question with 2 answers gives 5 + 4 = 9 fields, which
    // TakeQuestion reads back in the same order.
    fields << Bytes(question.Text) << Bytes(question.Kind) << QByteArray::number(question.FontSize)
           << QByteArray::number(question.AnswerCount) << QByteArray::number(qsizetype(question.Answers.size()));
    for (const auto& answer : question.Answers)
        fields << Bytes(answer->Text) << QByteArray::number(answer->Score);
}

// Makes `ranges` the test's, and returns them as journal fields.
QList<QByteArray> ReplaceRanges(TTest& test, const std::vector<TScoreRange>& ranges)
{
    // Both the list and RangeCount are reset before AddRange, so the new ranges replace the old
    // ones instead of adding to them. The record is "R", the count, then three fields per range,
    // so 2 ranges make 8 fields.
    test.Ranges.clear();
    test.RangeCount = 0;
    QList<QByteArray> fields{"R", QByteArray::number(qsizetype(ranges.size()))};
    for (const TScoreRange& range : ranges) {
        *test.AddRange() = range;
        fields << Bytes(range.LowerBound) << Bytes(range.UpperBound) << Bytes(range.Description);
    }
    return fields;
}

// Reads one question starting at `at` and moves `at` past what it used, so the 'I' case can read
// several in a row. It returns nullptr when the fields run short, and the caller then drops the
// whole record.
std::unique_ptr<TQuestion> TakeQuestion(const QList<QByteArray>& fields, qsizetype& at)
{
    if (at + 5 > fields.size())
        return nullptr;
    auto question = std::make_unique<TQuestion>();
    question->Text = Text(fields[at]);
    question->Kind = Text(fields[at + 1]);
    question->FontSize = fields[at + 2].toInt();
    const int32_t answerCount = fields[at + 3].toInt();
    const qsizetype answers = fields[at + 4].toLongLong();
    at += 5;
    // A negative count, or answers reaching past the record's end, reject the question. Count text
    // that does not parse reads as 0 through toLongLong, which means no answers.
    if (answers < 0 || at + 2 * answers > fields.size())
        return nullptr;
    for (qsizetype i = 0; i < answers; ++i, at += 2) {
        TAnswer* answer = question->AddAnswer();
        answer->Text = Text(fields[at]);
        answer->Score = fields[at + 1].toInt();
    }
    // AnswerCount is set only after the answers are added, so the question keeps the journalled
    // value whatever AddAnswer does to it.
    question->AnswerCount = answerCount;
    return question;
}

} // namespace

std::vector<TScoreRange> ScoreRangesOf(const TTest& test)
{
    std::vector<TScoreRange> ranges;
    ranges.reserve(test.Ranges.size());
    for (const auto& range : test.Ranges)
        ranges.push_back(*range);
    return ranges;
}

bool SameRanges(const std::vector<TScoreRange>& a, const std::vector<TScoreRange>& b)
{
    // The four-iterator form of std::equal treats lists of different lengths as unequal. Only the
    // three fields shown are compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TScoreRange& x, const TScoreRange& y) {
        return x.LowerBound == y.LowerBound && x.UpperBound == y.UpperBound && x.Description == y.Description;
    });
}

// The journal starts with an empty folder until UseJournalFolder replaces it.
TestDocument::TestDocument(QObject* parent)
    : QObject(parent)
    , m_journal(new EditJournal(QString(), this))
{
    // Both signals lead to UpdateModified, which emits only when the state flips, so a step that
    // fires both does not notify twice.
    connect(&m_undo, &QUndoStack::cleanChanged, this, &TestDocument::UpdateModified);
    connect(&m_undo, &QUndoStack::indexChanged, this, &TestDocument::UpdateModified);
}

TestDocument::~TestDocument() = default;

bool TestDocument::IsModified() const
{
    // With no test open the document is never modified.
    return m_test && (m_changedOutsideUndo || !m_undo.isClean());
}

void TestDocument::UpdateModified()
{
    const bool modified = IsModified();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void TestDocument::SetChangedOutsideUndo(bool changed)
{
    m_changedOutsideUndo = changed;
    UpdateModified();
}

void TestDocument::Open(std::unique_ptr<TTest> test, const QString& path, const TestFileRecord& file)
{
    // aboutToReplace fires before anything changes, so listeners still see the old test while they
    // let it go.
    emit aboutToReplace();
    m_undo.clear();
    m_test = std::move(test);
    m_path = path;
    m_file = file;
    m_changedOutsideUndo = false;
    // The journal restarts for the new path and stamp before loaded fires.
    m_journal->Start(m_path, m_file.Stamp);
    // While loaded runs, Push applies edits directly with no undo step and Note journals nothing.
    // Such changes only set the changed-outside-undo flag.
    m_opening = true;
    emit loaded();
    m_opening = false;
    UpdateModified();
}

void TestDocument::UseJournalFolder(const QString& folder)
{
    // Replaced outright; it is restarted only when a test is open to journal.
    delete m_journal;
    m_journal = new EditJournal(folder, this);
    if (m_test)
        m_journal->Start(m_path, m_file.Stamp);
}

void TestDocument::Note(const QList<QByteArray>& fields)
{
    // Nothing is journalled while opening. Nothing is journalled while replaying either, because
    // those records already sit in the journal that Replay adopts.
    if (!m_opening && !m_replaying)
        m_journal->Append(fields);
}

// Returns how many records applied; a record that fails its checks is skipped and the rest still
// run. Three records with one malformed return 2. Replayed changes are not on the undo stack, so
// they set the outside-undo flag, and a flag already set stays set.
int TestDocument::Replay(const std::vector<QList<QByteArray>>& changes, const QString& journalPath)
{
    if (!m_test)
        return 0;
    m_replaying = true;
    int made = 0;
    for (const QList<QByteArray>& change : changes)
        made += ReplayOne(change) ? 1 : 0;
    m_replaying = false;
    // Adopted only after the loop, so the changes made next are appended to the old session's
    // journal.
    m_journal->Adopt(journalPath);
    SetChangedOutsideUndo(made > 0 || m_changedOutsideUndo);
    return made;
}

bool TestDocument::ReplayOne(const QList<QByteArray>& change)
{
    // Every record starts with a one-byte tag.
    if (change.isEmpty() || change[0].size() != 1)
        return false;
    const int rows = int(m_test->Questions.size());
    // A missing field gives -1, which fails the range checks below; text that does not parse gives
    // 0 through toInt.
    const auto number = [&](qsizetype at) { return at < change.size() ? change[at].toInt() : -1; };
    switch (change[0][0]) {
    case 'T':
        if (change.size() != 2)
            return false;
        PutTitle(Text(change[1]));
        return true;
    case 'D':
        if (change.size() != 2)
            return false;
        PutDescription(Text(change[1]));
        return true;
    case 'F':
        PutFontSize(number(1));
        return true;
    case 'R': {
        // The ranges, then, for a whole grade scale, "procentowo".
        const int count = number(1);
        // For count 2, rangeFields is 8. A record of 8 fields sets the ranges alone; one of 9 is a
        // whole grade scale whose last field is 1 for percentage.
        const qsizetype rangeFields = 2 + 3 * qsizetype(count);
        if (count < 0 || (change.size() != rangeFields && change.size() != rangeFields + 1))
            return false;
        std::vector<TScoreRange> ranges;
        for (int i = 0; i < count; ++i)
            ranges.push_back({Text(change[2 + 3 * i]), Text(change[3 + 3 * i]), Text(change[4 + 3 * i])});
        if (change.size() == rangeFields)
            PutRanges(ranges);
        else
            PutGradeScale(ranges, number(rangeFields) == 1);
        return true;
    }
    case 'Q': {
        const int row = number(1);
        qsizetype at = 2;
        const auto question = TakeQuestion(change, at);
        // The row must already exist. In 'I' below, row may equal the count, which appends.
        if (row < 0 || row >= rows || !question)
            return false;
        PutQuestion(row, *question);
        return true;
    }
    case 'I': {
        const int row = number(1);
        const int count = number(2);
        if (row < 0 || row > rows || count < 1)
            return false;
        std::vector<std::unique_ptr<TQuestion>> questions;
        qsizetype at = 3;
        // If any question fails to read, the record is dropped before anything is inserted.
        for (int i = 0; i < count; ++i) {
            questions.push_back(TakeQuestion(change, at));
            if (!questions.back())
                return false;
        }
        InsertQuestions(row, std::move(questions));
        return true;
    }
    case 'X': {
        const int first = number(1);
        const int count = number(2);
        // first + count may equal the row count, which removes through the last question.
        if (first < 0 || count < 1 || first + count > rows)
            return false;
        TakeQuestions(first, count);
        return true;
    }
    case 'M': {
        const int from = number(1);
        const int to = number(2);
        // Both positions must be existing rows.
        if (from < 0 || to < 0 || from >= rows || to >= rows)
            return false;
        Move(from, to);
        return true;
    }
    default:
        return false;
    }
}

void TestDocument::Close()
{
    if (!m_test)
        return;
    emit aboutToReplace();
    // The journal is discarded before the test goes, and closed is emitted last, after the
    // modified state has been brought up to date.
    m_journal->Discard();
    m_undo.clear();
    m_test.reset();
    m_path.clear();
    m_file = TestFileRecord();
    m_changedOutsideUndo = false;
    UpdateModified();
    emit closed();
}

TestDocument::SaveOutcome TestDocument::Save(QWidget* parent)
{
    // A test never saved has no path, so Save writes nothing; the caller has to find it a file.
    if (m_path.isEmpty() || !m_test)
        return SaveOutcome::Unchanged;
    const std::string path = QFile::encodeName(m_path).toStdString();
    const QString shownPath = QDir::toNativeSeparators(m_path);
    // A file that has gone is written again: there is nothing left to lose.
    const TFileState onDisk = CompareFileWithStamp(path, m_file.Stamp);
    // AsStamped with no changes writes nothing. Changed asks first. A file that was read only in
    // part asks again and is backed up before it is overwritten.
    if (onDisk != TFileState::Missing) {
        if (onDisk == TFileState::AsStamped && !IsModified())
            return SaveOutcome::Unchanged;
        if (onDisk == TFileState::Changed
            && !Prompts::Current().Confirm(
                parent, QStringLiteral("Plik „%1” został zmieniony przez inny program od czasu, gdy "
                                       "go wczytano lub zapisano. Czy zastąpić go bieżącym testem?")
                            .arg(shownPath)))
            return SaveOutcome::Declined;
        if (m_file.StoppedAtLine >= 0) {
            if (!Prompts::Current().Confirm(
                    parent, QStringLiteral("Odczyt pliku „%1” przerwał błąd w linii %2, więc test "
                                           "zawiera tylko część pliku. Czy zastąpić plik tym, co "
                                           "wczytano?")
                                .arg(shownPath)
                                .arg(m_file.StoppedAtLine)))
                return SaveOutcome::Declined;
            const std::string backup = BackUpFile(path);
            m_file.StoppedAtLine = -1;
            Prompts::Current().Message(
                parent, QStringLiteral("Oryginalny plik zachowano jako „%1”.")
                            .arg(QDir::toNativeSeparators(QFile::decodeName(backup.c_str()))));
        }
    }
    // The stamp WriteTestFile returns becomes the file record's, so the next Save compares the
    // disk against what was just written.
    m_file.Stamp = WriteTestFile(*m_test, m_path);
    m_file.StoppedAtLine = -1;
    // The file holds every change now; the next one starts a new journal.
    m_journal->Start(m_path, m_file.Stamp);
    // setClean comes before the flag is cleared, so the final UpdateModified sees both and reports
    // unmodified once.
    m_undo.setClean();
    SetChangedOutsideUndo(false);
    return SaveOutcome::Written;
}

// QUndoStack takes ownership of a pushed command and runs its redo. While a test is opening, the
// command is run once and deleted, and the test is marked changed.
void TestDocument::Push(QUndoCommand* edit)
{
    if (!m_opening) {
        m_undo.push(edit);
        return;
    }
    edit->redo();
    delete edit;
    SetChangedOutsideUndo(true);
}

void TestDocument::SetTitle(const std::string& title)
{
    if (!m_test || title == m_test->Title)
        return;
    // Blanks at the end are lost on reading; they change the test for no
    // reader and make no step.
    if (WithoutTrailingBlanks(title) == WithoutTrailingBlanks(m_test->Title)) {
        PutTitle(title);
        return;
    }
    Push(new TextFieldEdit(*this, TextFieldEdit::Title, m_test->Title, title));
}

void TestDocument::SetDescription(const std::string& description)
{
    if (!m_test || description == m_test->Description)
        return;
    if (WithoutTrailingBlanks(description) == WithoutTrailingBlanks(m_test->Description)) {
        PutDescription(description);
        return;
    }
    Push(new TextFieldEdit(*this, TextFieldEdit::Description, m_test->Description, description));
}

void TestDocument::SetRanges(const std::vector<TScoreRange>& ranges)
{
    if (!m_test)
        return;
    std::vector<TScoreRange> before = ScoreRangesOf(*m_test);
    if (SameRanges(before, ranges))
        return;
    Push(new RangesEdit(*this, std::move(before), ranges));
}

void TestDocument::SetGradeScale(const std::vector<TScoreRange>& ranges, bool percentage)
{
    if (!m_test)
        return;
    std::vector<TScoreRange> before = ScoreRangesOf(*m_test);
    const bool sameRanges = SameRanges(before, ranges);
    if (sameRanges && percentage == m_test->Percentage)
        return;
    Push(new GradeScaleEdit(*this, std::move(before), m_test->Percentage, ranges, percentage));
}

void TestDocument::SetPassThreshold(int percent)
{
    if (!m_test)
        return;
    // The threshold lives in the ranges: worked out on a copy of them.
    TTest scratch;
    for (const auto& range : m_test->Ranges)
        *scratch.AddRange() = *range;
    WritePassThreshold(scratch, percent);
    SetRanges(ScoreRangesOf(scratch));
}

void TestDocument::SetFontSize(int size)
{
    if (!m_test || size == m_test->FontSize)
        return;
    Push(new FontSizeEdit(*this, m_test->FontSize, size));
}

void TestDocument::EditQuestion(int row, int mergeKey, const std::function<void(TQuestion&)>& change,
                                const QString& text)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    if (!question)
        return;
    // The change runs on a copy before returning, so the callers' lambdas may capture by
    // reference. The undo step holds the question as it was and as it becomes.
    TQuestion after;
    after.CopyFrom(*question);
    change(after);
    Push(new QuestionEdit(*this, text, row, *question, after, mergeKey));
}

void TestDocument::SetQuestionText(int row, const std::string& text)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    if (!question || question->Text == text)
        return;
    EditQuestion(row, kQuestionTextKey, [&](TQuestion& edited) { edited.Text = text; },
                 QStringLiteral("treść pytania %1").arg(row + 1));
}

void TestDocument::SetAnswerText(int row, int answer, const std::string& text)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    if (!question || answer < 0)
        return;
    const TAnswer* existing = question->GetAnswer(answer);
    // An index past the answers held is accepted below kMaxAnswers. With 2 answers, setting answer
    // 3 first appends answers until index 3 exists, then writes its text.
    if ((existing && existing->Text == text) || (!existing && answer >= kMaxAnswers))
        return;
    EditQuestion(row, kFirstAnswerTextKey + answer,
                 [&](TQuestion& edited) {
                     while (!edited.GetAnswer(answer) && AppendAnswer(edited))
                         ;
                     edited.GetAnswer(answer)->Text = text;
                 },
                 QStringLiteral("odpowiedź %1").arg(AnswerName(answer)));
}

void TestDocument::SetCorrectAnswer(int row, int answer)
{
    if (!m_test || !m_test->GetQuestion(row) || answer < 0 || answer >= kMaxAnswers)
        return;
    EditQuestion(row, 0,
                 [&](TQuestion& edited) {
                     // An answer shown but never written is made now.
                     while (!edited.GetAnswer(answer) && AppendAnswer(edited))
                         ;
                     // Every other answer, those not shown included, scores 0.
                     ::SetCorrectAnswer(edited, answer);
                 },
                 QStringLiteral("poprawna odpowiedź"));
}

void TestDocument::AddAnswer(int row)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    if (!question || int(question->Answers.size()) >= kMaxAnswers)
        return;
    EditQuestion(row, 0,
                 [](TQuestion& edited) {
                     // The letter follows the answers already held, so with 2 answers the new one
                     // ends in 'C'.
                     const int letter = int(edited.Answers.size());
                     // "Odpowiedź" in Windows-1250, as the model names new answers.
                     AppendAnswer(edited)->Text = "Odpowied\x9F " + std::string(1, char('A' + letter));
                 },
                 QStringLiteral("dodanie odpowiedzi"));
}

void TestDocument::RemoveAnswer(int row, int answer)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    // The question must keep at least kMinAnswers answers.
    if (!question || !question->GetAnswer(answer) || int(question->Answers.size()) <= kMinAnswers)
        return;
    EditQuestion(row, 0, [answer](TQuestion& edited) { ::RemoveAnswer(edited, answer); },
                 QStringLiteral("usunięcie odpowiedzi"));
}

int TestDocument::AppendQuestion()
{
    if (!m_test)
        return -1;
    // The new question is made as the model makes one, numbered after the
    // questions there are.
    TTest scratch;
    // The scratch test holds as many empty slots as the real one has questions, so AddQuestion
    // makes the question that would follow them. A copy of it is kept and the scratch is dropped.
    scratch.Questions.resize(m_test->Questions.size());
    TQuestion* made = scratch.AddQuestion();
    std::vector<std::unique_ptr<TQuestion>> added;
    added.push_back(std::make_unique<TQuestion>());
    added.back()->CopyFrom(*made);
    // With 4 questions the new one goes to row 4; without a test the result is -1.
    const int row = int(m_test->Questions.size());
    Push(new InsertQuestionsEdit(*this, QStringLiteral("dodanie pytania"), row, std::move(added)));
    return row;
}

void TestDocument::RemoveQuestion(int row)
{
    if (!m_test || !m_test->GetQuestion(row))
        return;
    Push(new RemoveQuestionEdit(*this, row));
}

void TestDocument::MoveQuestion(int from, int to)
{
    if (!m_test || from == to || !m_test->GetQuestion(from) || !m_test->GetQuestion(to))
        return;
    Push(new MoveQuestionEdit(*this, from, to));
}

void TestDocument::DuplicateQuestion(int row)
{
    const TQuestion* question = m_test ? m_test->GetQuestion(row) : nullptr;
    if (!question)
        return;
    std::vector<std::unique_ptr<TQuestion>> copy;
    copy.push_back(std::make_unique<TQuestion>());
    copy.back()->CopyFrom(*question);
    // The copy goes right after the original.
    Push(new InsertQuestionsEdit(*this, QStringLiteral("powielenie pytania"), row + 1, std::move(copy)));
}

void TestDocument::ImportQuestions(const std::vector<const TQuestion*>& sources, bool replaceFirst)
{
    if (!m_test || sources.empty())
        return;
    std::vector<std::unique_ptr<TQuestion>> copies;
    copies.reserve(sources.size());
    for (const TQuestion* source : sources) {
        copies.push_back(std::make_unique<TQuestion>());
        copies.back()->CopyFrom(*source);
    }
    // One step for the whole import, the placeholder it replaces included.
    auto* import = new QUndoCommand(QStringLiteral("import pytań"));
    // The copies let the source test be released. The child steps run in order on redo and in
    // reverse on undo: first the imports are appended, then row 0 is removed. A placeholder plus 3
    // imports puts the imports at rows 1 to 3, then at 0 to 2.
    new InsertQuestionsEdit(*this, import->text(), int(m_test->Questions.size()), std::move(copies), import);
    if (replaceFirst)
        new RemoveQuestionEdit(*this, 0, import);
    Push(import);
}

void TestDocument::PutTitle(const std::string& title)
{
    m_test->Title = title;
    Note({"T", Bytes(title)});
    emit titleChanged();
}

void TestDocument::PutDescription(const std::string& description)
{
    m_test->Description = description;
    Note({"D", Bytes(description)});
    emit descriptionChanged();
}

void TestDocument::PutRanges(const std::vector<TScoreRange>& ranges)
{
    Note(ReplaceRanges(*m_test, ranges));
    emit rangesChanged();
}

void TestDocument::PutGradeScale(const std::vector<TScoreRange>& ranges, bool percentage)
{
    QList<QByteArray> fields = ReplaceRanges(*m_test, ranges);
    m_test->Percentage = percentage;
    // One change in the journal, as it is one step.
    fields << QByteArray::number(percentage ? 1 : 0);
    Note(fields);
    emit rangesChanged();
}

void TestDocument::PutFontSize(int size)
{
    m_test->FontSize = size;
    Note({"F", QByteArray::number(size)});
    emit fontSizeChanged();
}

void TestDocument::PutQuestion(int row, const TQuestion& question)
{
    m_test->Questions[std::size_t(row)]->CopyFrom(question);
    QList<QByteArray> fields{"Q", QByteArray::number(row)};
    AddQuestionFields(fields, question);
    Note(fields);
    emit questionChanged(row);
}

void TestDocument::InsertQuestions(int at, std::vector<std::unique_ptr<TQuestion>> questions)
{
    const int last = at + int(questions.size()) - 1;
    QList<QByteArray> fields{"I", QByteArray::number(at), QByteArray::number(qsizetype(questions.size()))};
    for (const auto& question : questions)
        AddQuestionFields(fields, *question);
    Note(fields);
    // The about-to signal comes before the change and the second signal after it. QuestionCount is
    // kept equal to the number of questions held.
    emit questionsAboutToBeInserted(at, last);
    auto& held = m_test->Questions;
    held.insert(held.begin() + at, std::make_move_iterator(questions.begin()),
                std::make_move_iterator(questions.end()));
    m_test->QuestionCount = int32_t(held.size());
    emit questionsInserted(at, last);
}

std::vector<std::unique_ptr<TQuestion>> TestDocument::TakeQuestions(int first, int count)
{
    const int last = first + count - 1;
    Note({"X", QByteArray::number(first), QByteArray::number(count)});
    emit questionsAboutToBeRemoved(first, last);
    auto& held = m_test->Questions;
    // The removed questions are moved out and returned to the caller, not destroyed here.
    std::vector<std::unique_ptr<TQuestion>> taken(std::make_move_iterator(held.begin() + first),
                                                  std::make_move_iterator(held.begin() + first + count));
    held.erase(held.begin() + first, held.begin() + first + count);
    m_test->QuestionCount = int32_t(held.size());
    emit questionsRemoved(first, last);
    return taken;
}

void TestDocument::Move(int from, int to)
{
    Note({"M", QByteArray::number(from), QByteArray::number(to)});
    auto& held = m_test->Questions;
    // On a,b,c,d,e, moving 1 to 3 gives a,c,d,b,e, and moving 3 to 1 gives a,d,b,c,e. The signal
    // covers every row between the two positions.
    if (from < to)
        std::rotate(held.begin() + from, held.begin() + from + 1, held.begin() + to + 1);
    else
        std::rotate(held.begin() + to, held.begin() + from, held.begin() + from + 1);
    emit questionsReordered(std::min(from, to), std::max(from, to));
}
