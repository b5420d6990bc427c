// A note to put beside a text field: which of the characters typed or pasted
// into it the Windows-1250 files cannot hold, and what is written instead.
// It speaks up as the text changes, not when the text is saved, and hides
// while everything can be kept.
#pragma once

#include <QLabel>

class QLineEdit;
class QPlainTextEdit;

class CharsetWarning : public QLabel
{
    Q_OBJECT

public:
    explicit CharsetWarning(QWidget* parent = nullptr);

    // The note follows the field's text from now on, and hides while the
    // field is hidden.
    void Attach(QLineEdit* field);
    void Attach(QPlainTextEdit* field);

    // The note for a text, in Polish; empty when all of it can be kept.
    static QString NoteFor(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNoteFor(const QString& text);
};
