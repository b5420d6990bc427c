/*
 * Gives each QuestionList an accessible list interface through a factory registered once, whose
 * children are QuestionListItemAccessible objects made in child() on demand. Each item is
 * registered with QAccessible and kept in m_items by row number. m_generation records the list's
 * rows generation when the items were kept, and a newer generation drops them all before rows are
 * looked up. The static notifiers turn the list's current row, selection and data changes into
 * accessibility events with the row as child, sent only while assistive technology is active.
 */
#include "QuestionListAccessible.h"

#include "QuestionList.h"
#include "QuestionListItemAccessible.h"

#include <QItemSelection>

namespace {

QAccessibleInterface* questionListFactory(const QString& className, QObject* object)
{
    // Only an object whose class name is exactly QuestionList matches; a subclass reports its own
    // name and falls through.
    if (className != QLatin1String(QuestionList::staticMetaObject.className()))
        return nullptr;
    auto* list = qobject_cast<QuestionList*>(object);
    // Returning nullptr lets other factories or the default answer.
    return list ? new QuestionListAccessible(list) : nullptr;
}

// The list's interface, made when first asked for; nullptr when something
// else answers for the list.
QuestionListAccessible* accessibleOf(QuestionList* list)
{
    return dynamic_cast<QuestionListAccessible*>(QAccessible::queryAccessibleInterface(list));
}

void sendRowEvent(QuestionList* list, QAccessible::Event type, int row)
{
    QAccessibleEvent event(list, type);
    // The child number is the row, matching what child() hands out.
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QuestionListAccessible::QuestionListAccessible(QuestionList* list)
    : QAccessibleWidget(list, QAccessible::List)
    , m_generation(list->rowsGeneration())
{
}

QuestionListAccessible::~QuestionListAccessible()
{
    // Deletes the registered item interfaces this list made.
    dropItems();
}

void QuestionListAccessible::install()
{
    // A function-local static is initialized once, even with several threads.
    static const bool installed = [] {
        QAccessible::installFactory(questionListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void QuestionListAccessible::currentRowChanged(QuestionList* list, int row)
{
    // Only the list with the keyboard focus moves the reader's focus.
    if (QAccessible::isActive() && row >= 0 && list->hasFocus())
        sendRowEvent(list, QAccessible::Focus, row);
}

void QuestionListAccessible::selectionChanged(QuestionList* list, const QItemSelection& selected,
                                              const QItemSelection& deselected)
{
    if (!QAccessible::isActive())
        return;
    // One row is selected at a time: it replaces the selection.
    for (const QItemSelectionRange& range : selected) {
        // One event per row in each range.
        for (int row = range.top(); row <= range.bottom(); ++row)
            sendRowEvent(list, QAccessible::Selection, row);
    }
    for (const QItemSelectionRange& range : deselected) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            sendRowEvent(list, QAccessible::SelectionRemove, row);
    }
}

void QuestionListAccessible::rowsChanged(QuestionList* list, int first, int last, const QList<int>& roles)
{
    if (!QAccessible::isActive())
        return;
    QuestionListAccessible* accessible = accessibleOf(list);
    if (!accessible)
        return;
    // Stale keys are dropped first, so row numbers in m_items match the list's rows.
    accessible->dropItemsIfStale();
    const bool named = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::AccessibleTextRole);
    const bool checked = roles.isEmpty() || roles.contains(Qt::CheckStateRole);
    // Only the rows a reader has met are told of: ticking every row of a
    // long list must not send an event for each.
    QList<int> rows;
    // Rows are gathered before any event is sent, so this loop over m_items ends before events
    // run.
    for (auto it = accessible->m_items.cbegin(); it != accessible->m_items.cend(); ++it) {
        if (it.key() >= first && it.key() <= last)
            rows << it.key();
    }
    for (const int row : std::as_const(rows)) {
        if (named)
            sendRowEvent(list, QAccessible::NameChanged, row);
        if (checked) {
            QAccessible::State changed;
            // Only the checked flag is set, telling which state changed rather than its new value.
            changed.checked = true;
            QAccessibleStateChangeEvent event(list, changed);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
    }
}

QuestionList* QuestionListAccessible::list() const
{
    return static_cast<QuestionList*>(widget());
}

void QuestionListAccessible::dropItemsIfStale() const
{
    if (m_generation == list()->rowsGeneration())
        return;
    dropItems();
    m_generation = list()->rowsGeneration();
}

void QuestionListAccessible::dropItems() const
{
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
    m_items.clear();
}

int QuestionListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface* QuestionListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    dropItemsIfStale();
    // A row with no kept item, or whose item is gone, gets a new one registered and kept.
    if (QAccessibleInterface* kept = QAccessible::accessibleInterface(m_items.value(index)))
        return kept;
    auto* item = new QuestionListItemAccessible(list(), index);
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int QuestionListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const QuestionListItemAccessible*>(child);
    // Only valid items whose parent is this interface are counted.
    if (!item || !item->isValid() || item->parent() != this)
        return -1;
    return item->row();
}

QAccessibleInterface* QuestionListAccessible::childAt(int x, int y) const
{
    // The coordinates are global screen points.
    const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(point))
        return nullptr;
    // A point below the last row gives row -1, for which child returns nullptr.
    return child(list()->indexAt(point).row());
}

QAccessibleInterface* QuestionListAccessible::focusChild() const
{
    // With no current row, -1 gives nullptr.
    return list()->hasFocus() ? child(list()->currentRow()) : nullptr;
}
