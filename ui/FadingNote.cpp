#include "FadingNote.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// Long enough to read a file name, short enough not to linger. A failure
// comes with an error box, which may keep the user a while: its note stays
// on for longer, to be seen once the box is closed.
constexpr int kHoldMs = 4000;
constexpr int kFailureHoldMs = 10000;
constexpr int kFadeMs = 800;

} // namespace

FadingNote::FadingNote(QWidget* parent)
    : QLabel(parent)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_hold(new QTimer(this))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setGraphicsEffect(m_opacity);
    setAlignment(Qt::AlignCenter);
    m_hold->setSingleShot(true);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_hold, &QTimer::timeout, m_fade, [this] { m_fade->start(); });
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    hide();
}

void FadingNote::ShowNote(const QString& text, Kind kind)
{
    // A text with no name in it has nothing to shorten: it wraps instead.
    ShowNote(text, QString(), kind);
}

void FadingNote::ShowNote(const QString& pattern, const QString& name, Kind kind)
{
    m_fade->stop();
    m_kind = kind;
    m_pattern = pattern;
    m_name = name;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kind == Failure ? QColor(192, 0, 0) : TextColor());
    setPalette(palette);
    FitText();
    setToolTip(fullText());
    setAccessibleName(fullText());
    m_opacity->setOpacity(1.0);
    show();
    raise();
    m_hold->start(kind == Failure ? kFailureHoldMs : kHoldMs);
}

void FadingNote::Clear()
{
    m_hold->stop();
    m_fade->stop();
    m_pattern.clear();
    m_name.clear();
    clear();
    setToolTip(QString());
    setAccessibleName(QString());
    hide();
}

void FadingNote::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    FitText();
}

void FadingNote::FitText()
{
    if (m_pattern.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int room = contentsRect().width() - 2 * margin();
    const QString whole = fullText();
    setWordWrap(m_name.isEmpty());
    if (m_name.isEmpty() || metrics.horizontalAdvance(whole) <= room) {
        setText(whole);
        return;
    }
    // Only the name gives way; the words around it are what the note says.
    const int around = metrics.horizontalAdvance(QString(m_pattern).replace(QLatin1String("%1"), QString()));
    setText(m_pattern.arg(metrics.elidedText(m_name, Qt::ElideMiddle, qMax(0, room - around))));
}
