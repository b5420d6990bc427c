// The answers of one single-choice question, A to J, as a panel that
// scrolls when they do not fit: each answer with its radio button and
// letter, its text (a click on it edits it in place) and a small control
// that removes it, then "dodaj odpowiedź".
//
// The widget shows and asks; it never decides. Every edit goes out as a
// signal, and whoever owns the question applies it and tells the widget back
// through setAnswers() / setAnswerText(). Only the display follows at once:
// the text typed, the radio button chosen.
//
// Keys: Enter in an answer goes on to the next one (after the last,
// walkedPastLast() asks the caller to go on); Alt+Delete in an answer asks
// to remove it; Escape closes the answer; Enter or F2 on a radio button edits
// its answer; Alt+A … Alt+J choose the correct answer anywhere in the window.
#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QShortcut;
class QToolButton;
class ReturnKeyMemo;
class WrapLabel;

class AnswersEditor : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMinAnswers = 2;
    static constexpr int kMaxAnswers = 10;

    explicit AnswersEditor(QWidget* parent = nullptr);

    // Shows the answers (the first kMaxAnswers of them) with answer
    // `correct` checked, or none for -1. `placeholders` flags the texts the
    // program wrote, not the user ("Odpowiedź A"): opening one selects it,
    // so that typing replaces it. An answer being typed that still exists
    // stays open, so the owner may tell back every edit this way; after an
    // add or a remove asked for here, the answer added, or the one now in
    // the removed one's place, opens for typing.
    void setAnswers(const QStringList& texts, int correct, const QList<bool>& placeholders = {});
    // Tells back the text of one answer, as applied.
    void setAnswerText(int n, const QString& text, bool placeholder = false);

    int count() const { return int(m_texts.size()); }
    int correct() const { return m_correct; }
    QString answerText(int n) const { return m_texts.value(n); }

    // The inline editor of the answer being typed.
    class QPlainTextEdit* answerField() const;

    // Opens answer `n` for typing and gives it the keyboard.
    void editAnswer(int n);
    // The answer open for typing, or -1.
    int editedAnswer() const { return m_edited; }
    void closeEditor();
    // Widths, heights and places of every part, the open editor included;
    // done by itself on every change, and on demand after a resize of its
    // panel that it cannot see.
    void LayOut() { Arrange(); }

signals:
    void answerTextEdited(int n, const QString& text);
    void correctChosen(int n);
    void addRequested();
    void removeRequested(int n);
    // Enter in the last answer: the walk goes on outside (to the question).
    void walkedPastLast();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QRadioButton* radio = nullptr;
        WrapLabel* label = nullptr;
        QToolButton* remove = nullptr;
        QShortcut* choose = nullptr;
    };
    // What was asked here and is awaited back through setAnswers().
    enum class Awaited { Nothing, Added, Removed };

    void AddRow(int n);
    void ShowCorrect();
    // Widths, heights and places of every part, the open editor included.
    void Arrange();
    void PlaceEditor();
    void ChooseCorrect(int n);

    void rbAnswerClick(int n);
    void lblAnswerClick(int n);
    void btnRemoveAnswerClick(int n);
    void btnAddAnswerClick();
    void mmoAnswerChange();
    void mmoAnswerKeyPress();

    QWidget* m_content = nullptr;
    std::vector<Row> m_rows;
    QButtonGroup* m_radios = nullptr;
    ReturnKeyMemo* mmoAnswer = nullptr;
    QPushButton* btnAddAnswer = nullptr;
    QStringList m_texts;
    QList<bool> m_placeholders;
    int m_correct = -1;
    int m_edited = -1;
    Awaited m_awaited = Awaited::Nothing;
    int m_awaitedAnswer = -1;
};
