/*
 * Exposes one row of a QuestionList to assistive technology, reading text, geometry and state live
 * from the list's model, selection model and viewport on every call. Each query goes through
 * index(), which yields an invalid index once isValid() fails, so a stale item reports empty text,
 * an empty rect, an invalid state and no actions. Validity depends on the generation captured at
 * construction still matching the list's rowsGeneration(). Actions either flip the model's check
 * state or hand the row to chooseRow().
 */
#include "QuestionListItemAccessible.h"

#include "QuestionList.h"

#include <QWidget>
#include <QWindow>

// The list must be non-null here, because rowsGeneration() is called on it directly to snapshot
// the current row arrangement.
QuestionListItemAccessible::QuestionListItemAccessible(QuestionList* list, int row)
    : m_list(list)
    , m_row(row)
    , m_generation(list->rowsGeneration())
{
}

QModelIndex QuestionListItemAccessible::index() const
{
    if (!isValid())
        return QModelIndex();
    return m_list->model()->index(m_row, 0, m_list->rootIndex());
}

bool QuestionListItemAccessible::isCheckable(const QModelIndex& index) const
{
    // Either the user-checkable flag or any check-state data counts, so a read-only check box
    // still reports as checkable, though actionNames() offers Toggle only when the flag is set.
    return (index.flags() & Qt::ItemIsUserCheckable) || index.data(Qt::CheckStateRole).isValid();
}

bool QuestionListItemAccessible::isValid() const
{
    // m_list is a QPointer, so a destroyed list reads as null and the item becomes invalid rather
    // than dangling.
    return m_list && m_list->model() && m_generation == m_list->rowsGeneration() && m_row < m_list->count();
}

QObject* QuestionListItemAccessible::object() const
{
    // No QObject backs a single row, so the item reaches its list through parent() instead.
    return nullptr;
}

QWindow* QuestionListItemAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* QuestionListItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_list);
}

QAccessibleInterface* QuestionListItemAccessible::child(int) const
{
    return nullptr;
}

int QuestionListItemAccessible::childCount() const
{
    return 0;
}

int QuestionListItemAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* QuestionListItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QString QuestionListItemAccessible::text(QAccessible::Text t) const
{
    const QModelIndex row = index();
    if (t != QAccessible::Name || !row.isValid())
        return QString();
    // Only the Name text is given. For example, an empty AccessibleTextRole and a DisplayRole of
    // "Q1\r\n" lose the '\n' and then the '\r', leaving "Q1".
    QString name = row.data(Qt::AccessibleTextRole).toString();
    if (name.isEmpty())
        name = row.data(Qt::DisplayRole).toString();
    // A list may end its items with a line break of its own; it is no part of the name.
    while (name.endsWith(QLatin1Char('\n')) || name.endsWith(QLatin1Char('\r')))
        name.chop(1);
    return name;
}

void QuestionListItemAccessible::setText(QAccessible::Text, const QString&)
{
}

QRect QuestionListItemAccessible::rect() const
{
    const QModelIndex row = index();
    if (!row.isValid())
        return QRect();
    const QRect local = m_list->visualRect(row);
    // visualRect is in viewport coordinates, so only the top-left corner is mapped to the screen
    // and the size is kept.
    return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role QuestionListItemAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State QuestionListItemAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex row = index();
    if (!row.isValid()) {
        state.invalid = true;
        return state;
    }
    const Qt::ItemFlags flags = row.flags();
    state.selectable = flags.testFlag(Qt::ItemIsSelectable);
    state.selected = m_list->selectionModel()->isSelected(row);
    state.focusable = true;
    state.focused = m_list->hasFocus() && m_list->currentIndex() == row;
    state.disabled = !flags.testFlag(Qt::ItemIsEnabled) || !m_list->isEnabled();
    if (isCheckable(row)) {
        state.checkable = true;
        state.checked = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    state.invisible = !m_list->isVisible();
    // A row scrolled outside the viewport is reported offscreen even while the list itself is
    // visible.
    state.offscreen = !m_list->visualRect(row).intersects(m_list->viewport()->rect());
    return state;
}

void* QuestionListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList QuestionListItemAccessible::actionNames() const
{
    const QModelIndex row = index();
    if (!row.isValid())
        return {};
    QStringList names{pressAction(), setFocusAction()};
    if (row.flags().testFlag(Qt::ItemIsUserCheckable))
        names << toggleAction();
    return names;
}

void QuestionListItemAccessible::doAction(const QString& actionName)
{
    const QModelIndex row = index();
    // Checking against actionNames() rejects Toggle on a row without ItemIsUserCheckable, and
    // rejects any unknown name.
    if (!row.isValid() || !actionNames().contains(actionName))
        return;
    if (actionName == toggleAction()) {
        const bool checked = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Any state other than Checked, including partially checked, becomes Checked.
        m_list->model()->setData(row, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return;
    }
    if (actionName == setFocusAction())
        m_list->setFocus(Qt::OtherFocusReason);
    // Press and SetFocus both end here; SetFocus first gives the list keyboard focus.
    m_list->chooseRow(m_row);
}

QStringList QuestionListItemAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
