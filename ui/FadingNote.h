// A one-line note that shows for a few seconds, then fades out and hides:
// a quiet word on what just happened, such as a file written, that asks for
// no click. A new note replaces the one in sight and starts its time anew.
//
// The note is always shown whole: a file name in it is shortened in its
// middle when the line would not fit, and the whole text stays in the
// tooltip and the accessible name.
#pragma once

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

class FadingNote : public QLabel
{
    Q_OBJECT

public:
    enum Kind { Information, Failure };

    explicit FadingNote(QWidget* parent = nullptr);

    // Shows `text`; a failure in red, anything else in the text colour.
    void ShowNote(const QString& text, Kind kind = Information);
    // Shows `pattern` with its "%1" replaced by `name`, the name shortened
    // in its middle as far as the width needs.
    void ShowNote(const QString& pattern, const QString& name, Kind kind = Information);
    // Takes a note off at once, so that none outlives what it spoke of.
    void Clear();

    Kind kind() const { return m_kind; }
    QString fullText() const { return m_name.isEmpty() ? m_pattern : m_pattern.arg(m_name); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitText();

    QGraphicsOpacityEffect* m_opacity;
    QTimer* m_hold;
    QPropertyAnimation* m_fade;
    Kind m_kind = Information;
    QString m_pattern;
    QString m_name;
};
