#include "CharsetWarning.h"

#include "model/Cp1250.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

QString Quoted(const std::string& utf8)
{
    return QStringLiteral("„%1”").arg(QString::fromStdString(utf8));
}

} // namespace

CharsetWarning::CharsetWarning(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("charsetWarning"));
    setAccessibleName(QStringLiteral("Znaki, których nie da się zapisać"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    setPalette(warning);
    hide();
}

void CharsetWarning::Attach(QLineEdit* field)
{
    connect(field, &QLineEdit::textChanged, this, &CharsetWarning::ShowNoteFor);
    field->installEventFilter(this);
    ShowNoteFor(field->text());
}

void CharsetWarning::Attach(QPlainTextEdit* field)
{
    // The document tells of every text, one put in while the field's own
    // signals were blocked included (an editor loading the next answer).
    connect(field->document(), &QTextDocument::contentsChanged, this,
            [this, field] { ShowNoteFor(field->toPlainText()); });
    field->installEventFilter(this);
    ShowNoteFor(field->toPlainText());
}

bool CharsetWarning::eventFilter(QObject* watched, QEvent* event)
{
    // The note goes and comes back with its field: an editor laid over a
    // text only while it is typed takes its note along.
    if (event->type() == QEvent::Hide) {
        hide();
    } else if (event->type() == QEvent::Show) {
        if (const auto* line = qobject_cast<QLineEdit*>(watched))
            ShowNoteFor(line->text());
        else if (const auto* memo = qobject_cast<QPlainTextEdit*>(watched))
            ShowNoteFor(memo->toPlainText());
    }
    return QLabel::eventFilter(watched, event);
}

QString CharsetWarning::NoteFor(const QString& text)
{
    QStringList lost;
    QStringList replaced;
    for (const TCp1250Change& change : Cp1250ChangesOf(text.toStdString())) {
        // Line and paragraph separators are line breaks in the file.
        if (change.Character == "\u2028" || change.Character == "\u2029")
            continue;
        if (change.WrittenAs == "?")
            lost << QString::fromStdString(change.Character);
        else
            replaced << QStringLiteral("zamiast %1 będzie %2").arg(Quoted(change.Character), Quoted(change.WrittenAs));
    }
    QStringList note;
    if (lost.size() == 1)
        note << QStringLiteral("Znaku „%1” nie da się zapisać w pliku testu; zostanie zastąpiony przez „?”.")
                    .arg(lost.first());
    else if (!lost.isEmpty())
        note << QStringLiteral("Znaków „%1” nie da się zapisać w pliku testu; zostaną zastąpione przez „?”.")
                    .arg(lost.join(QLatin1Char(' ')));
    if (!replaced.isEmpty())
        note << QStringLiteral("W pliku testu %1.").arg(replaced.join(QStringLiteral(", ")));
    return note.join(QLatin1Char(' '));
}

void CharsetWarning::ShowNoteFor(const QString& text)
{
    const QString note = NoteFor(text);
    setText(note);
    setVisible(!note.isEmpty());
}
