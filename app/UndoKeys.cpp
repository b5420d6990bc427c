#include "UndoKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class UndoKeysFilter : public QObject
{
public:
    explicit UndoKeysFilter(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo)
            && key->keyCombination() != QKeyCombination(Qt::CTRL, Qt::Key_Y)
            && key->keyCombination() != QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))
            return false;
        // Taken from the field before it can claim the key, and left
        // unaccepted, the key goes on to the window's shortcuts.
        return static_cast<QWidget*>(watched)->window() == m_window;
    }

private:
    QWidget* m_window;
};

} // namespace

void KeepUndoKeysForWindow(QWidget* window)
{
    qApp->installEventFilter(new UndoKeysFilter(window));
}
