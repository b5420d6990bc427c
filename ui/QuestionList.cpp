/*
 * Lays out a model's root rows as one column of rows and derives hit tests, scrolling, paging and
 * selection regions from the heights kept in m_heights. m_measuredAt records the measuring width
 * each height belongs to, so measureRowsInView swaps estimates for delegate size hints as rows
 * come into view, after model changes, paints, scrolls, resizes and shows. Model signals keep both
 * arrays in step with the rows and bump the rows generation. m_userInput, raised around mouse and
 * key handling, lets currentChanged tell the user's moves from the program's, and accessibility
 * changes go to QuestionListAccessible.
 */
#include "QuestionList.h"

#include "QuestionItemDelegate.h"
#include "QuestionListAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

QuestionList::QuestionList(QWidget* parent)
    : QAbstractItemView(parent)
{
    setItemDelegate(new QuestionItemDelegate(this));
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Items wrap at the list's width; nothing ever sticks out sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every list calls this; the factory is registered only once per process.
    QuestionListAccessible::install();
}

void QuestionList::setModel(QAbstractItemModel* model)
{
    // Cuts the old model's connections, or its rowsRemoved would still edit this list's heights
    // after the switch.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::rowsRemoved, this, &QuestionList::rowsRemoved);
        // A layout change or a move can reorder any rows, so every estimate is rebuilt rather than
        // patched.
        connect(model, &QAbstractItemModel::layoutChanged, this, &QuestionList::rebuildRows);
        connect(model, &QAbstractItemModel::rowsMoved, this, &QuestionList::rebuildRows);
    }
}

int QuestionList::count() const
{
    // Counts the rows the list holds heights for, which is what indexOfRow checks against, not the
    // model's row count.
    return m_heights.count();
}

int QuestionList::currentRow() const
{
    return currentIndex().row();
}

void QuestionList::setCurrentRow(int row)
{
    // A row out of range, such as -1, clears the selection; m_userInput stays false, so no
    // itemChosen follows.
    const QModelIndex index = indexOfRow(row);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

void QuestionList::chooseRow(int row)
{
    const QModelIndex index = indexOfRow(row);
    if (!index.isValid())
        return;
    // currentChanged sets this flag when it already emitted itemChosen. If the row was current
    // already, the current index does not change and the emit below does it instead. For example,
    // chooseRow(3) with row 3 current emits once, from here.
    m_chosenByInput = false;
    {
        // The rollback restores the flag's previous value, even when chooseRow runs inside a key
        // or mouse handler that already raised it.
        const QScopedValueRollback<bool> input(m_userInput, true);
        selectionModel()->setCurrentIndex(index, selectionCommand(index));
    }
    if (!m_chosenByInput)
        emit itemChosen(row);
}

int QuestionList::wrapWidth() const
{
    // Follows the viewport's width now, which can differ from m_measureWidth after a resize until
    // remeasureAll is called.
    return viewport()->width() - QuestionItemDelegate::Indent;
}

void QuestionList::remeasureAll()
{
    // m_measuredAt is not cleared. A row whose recorded width differs from the new one is measured
    // again once in view, while rows already measured at this width keep their height.
    m_measureWidth = viewport()->width();
    m_measuredFrameWidth = width();
    if (!isVisible())
        m_measureOnShow = true;
    measureRowsInView();
}

void QuestionList::setUniformRowHeight(int height)
{
    m_uniformHeight = height;
    // Every row is re-estimated, so 0 turns the rows back into estimates awaiting measurement.
    rebuildRows();
}

void QuestionList::setContentsWidth(int width)
{
    if (width == m_contentsWidth)
        return;
    m_contentsWidth = width;
    updateGeometries();
    viewport()->update();
}

int QuestionList::contentsWidth() const
{
    // Rows are never narrower than the viewport, whatever width was set.
    return std::max(m_contentsWidth, viewport()->width());
}

QModelIndex QuestionList::indexOfRow(int row) const
{
    if (!model() || row < 0 || row >= count())
        return QModelIndex();
    return model()->index(row, 0, rootIndex());
}

QuestionList::EstimateMetrics QuestionList::estimateMetrics() const
{
    const QFontMetrics metrics(font());
    // Uses the measuring width once taken, so estimates wrap as measured rows will. The max(1, …)
    // guards keep a hidden list with a zero-wide viewport from dividing by zero.
    const int width = std::max(1, (m_measureWidth > 0 ? m_measureWidth : viewport()->width())
                                      - QuestionItemDelegate::Indent);
    // Example: 400 pixels to wrap in at an average character width of 8 gives 50 characters a
    // line.
    return {std::max(1, width / std::max(1, metrics.averageCharWidth())), metrics.height()};
}

int QuestionList::estimate(int row, const EstimateMetrics& metrics) const
{
    if (m_uniformHeight > 0)
        return m_uniformHeight;
    // As many lines as the text fills at an average character's width.
    const int length = m_textLengthRole < 0 ? 0 : model()->data(indexOfRow(row), m_textLengthRole).toInt();
    // Rounds up to whole lines. With 50 characters a line, a length of 120 gives (120 + 49) / 50 =
    // 3 lines, and a length of 0 still gives one line. The height is then clamped between the
    // delegate's minimum and maximum.
    const int lines = std::max(1, (length + metrics.charactersPerLine - 1) / metrics.charactersPerLine);
    return std::clamp(lines * metrics.lineHeight, int(QuestionItemDelegate::MinimumHeight),
                      int(QuestionItemDelegate::MaximumHeight));
}

void QuestionList::rebuildRows()
{
    // Any kept row number goes out of date here, such as the accessible items.
    ++m_rowsGeneration;
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const EstimateMetrics metrics = estimateMetrics();
    std::vector<int> heights;
    heights.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        heights.push_back(estimate(row, metrics));
    m_heights.assign(std::move(heights));
    // Zero marks every row as an estimate, so each is measured again when it comes into view.
    m_measuredAt.assign(std::size_t(rows), 0);
    if (!isVisible())
        m_measureOnShow = true;
    // The scroll range is set to the new total first, so the offset measureRowsInView reads is
    // already clamped to it.
    updateGeometries();
    measureRowsInView();
    viewport()->update();
}

bool QuestionList::canMeasure() const
{
    // Uniform rows are never measured. A hidden list, or one whose width is pending a show, keeps
    // its estimates.
    return m_uniformHeight == 0 && isVisible() && !m_measureOnShow && m_measureWidth > 0;
}

bool QuestionList::measureRow(int row)
{
    if (!canMeasure() || m_measuredAt[std::size_t(row)] == m_measureWidth)
        return false;
    // The row is marked before measuring, so a second call at the same width returns false at
    // once.
    m_measuredAt[std::size_t(row)] = m_measureWidth;
    const QModelIndex index = indexOfRow(row);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Only the width matters to the delegate's size hint; the height of 0 is left for it to fill.
    option.rect = QRect(0, 0, m_measureWidth, 0);
    return m_heights.setHeight(row, itemDelegateForIndex(index)->sizeHint(option, index).height());
}

bool QuestionList::measureRowsInView()
{
    if (!canMeasure() || m_measuring)
        return false;
    // updateGeometries can move the scroll bar, which calls scrollContentsBy and so this method
    // again; the flag stops that nested call.
    const QScopedValueRollback<bool> measuring(m_measuring, true);
    bool changed = false;
    // Rows are measured from the top row in view down, so the top row stays
    // where it is; a scroll bar clamped by shrinking rows brings new rows
    // into view, measured in the next round.
    for (int round = 0; round < 4; ++round) {
        bool changedNow = false;
        const int bottom = verticalOffset() + viewport()->height();
        int row = m_heights.rowAt(verticalOffset());
        // Starts at the top of the row holding the offset, which may lie above the view, and stops
        // at the first row past the view's bottom.
        for (int y = m_heights.top(row); row < count() && y < bottom; ++row) {
            changedNow |= measureRow(row);
            y += m_heights.height(row);
        }
        if (!changedNow)
            break;
        changed = true;
        // The scroll range follows the new total before the next round reads the offset.
        updateGeometries();
    }
    if (changed)
        viewport()->update();
    return changed;
}

QRect QuestionList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= count())
        return QRect();
    // Rows shift left by the sideways scroll and are drawn at the contents width.
    return QRect(-horizontalOffset(), m_heights.top(index.row()) - verticalOffset(), contentsWidth(),
                 m_heights.height(index.row()));
}

void QuestionList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= count())
        return;
    const int row = index.row();
    const int page = viewport()->height();
    const int value = verticalScrollBar()->value();
    // Measured first, so the visibility check uses its real height.
    measureRow(row);
    if (hint == EnsureVisible && m_heights.top(row) >= value
        && m_heights.top(row) + m_heights.height(row) <= value + page)
        return;
    // The rows that will share the view with it are measured first, so that
    // it lands where it is placed.
    for (int other = row - 1, y = 0; other >= 0 && y < page; --other) {
        measureRow(other);
        y += m_heights.height(other);
    }
    // Measuring rows above can move this row's top, so its position is read only after both loops.
    for (int other = row + 1, y = m_heights.height(row); other < count() && y < page; ++other) {
        measureRow(other);
        y += m_heights.height(other);
    }
    const int top = m_heights.top(row);
    const int height = m_heights.height(row);
    int target = top;
    switch (hint) {
    case PositionAtTop:
        break;
    case PositionAtBottom:
        target = top + height - page;
        break;
    case PositionAtCenter:
        target = top + height / 2 - page / 2;
        break;
    case EnsureVisible:
        // A row below the view's top that fits is brought in from below: with a page of 300, value
        // 0, top 280 and height 50, the target is 330 − 300 = 30. A row above the view, or taller
        // than a page, is aligned at its top instead.
        if (top >= value && height <= page)
            target = top + height - page;
        break;
    }
    // The range takes the measured heights in before the value is set, so the value is not clamped
    // to the old range. A negative target from the bottom or center cases ends up at 0.
    updateGeometries();
    verticalScrollBar()->setValue(target);
}

QModelIndex QuestionList::indexAt(const QPoint& point) const
{
    const int y = point.y() + verticalOffset();
    // A point below the last row, or above the first, hits no row.
    if (y < 0 || y >= m_heights.total())
        return QModelIndex();
    return indexOfRow(m_heights.rowAt(y));
}

QModelIndex QuestionList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (count() == 0)
        return QModelIndex();
    const int current = currentRow();
    // With no current row, any move lands on the first row.
    if (current < 0)
        return indexOfRow(0);
    const int page = viewport()->height();
    int row = current;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count() - 1;
        break;
    case MovePageUp:
        // Takes the row a page above the current row's top. The min with current − 1 still moves
        // one row when the current row is taller than a page. For example, a top of 1000 with a
        // page of 300 gives the row at 701.
        row = std::min(current - 1, m_heights.rowAt(m_heights.top(current) - page + 1));
        break;
    case MovePageDown:
        row = std::max(current + 1, m_heights.rowAt(m_heights.top(current) + page - 1));
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Keeps moves past either end on the end row, so Up on row 0 stays on row 0.
    return indexOfRow(std::clamp(row, 0, count() - 1));
}

int QuestionList::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int QuestionList::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool QuestionList::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void QuestionList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    // The rectangle is in viewport coordinates, so the scroll offset turns it into content
    // positions.
    const int first = m_heights.rowAt(area.top() + verticalOffset());
    const int last = std::min(count() - 1, m_heights.rowAt(area.bottom() + verticalOffset()));
    if (first > last) {
        // An empty selection still carries the command, so a clear flag in it still clears.
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(indexOfRow(first), indexOfRow(last)), command);
}

QRegion QuestionList::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        // Only ranges of the root rows are laid out by this list.
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const int top = m_heights.top(range.top()) - verticalOffset();
        // The top of the row after the range is its bottom edge. The min with count() keeps that
        // row within the rows held.
        const int bottom = m_heights.top(std::min(count(), range.bottom() + 1)) - verticalOffset();
        // Only the part in view is repainted.
        region += QRect(0, top, view.width(), bottom - top).intersected(view);
    }
    return region;
}

void QuestionList::reset()
{
    QAbstractItemView::reset();
    // Base state is reset first; then every row's estimate is rebuilt from the new model.
    rebuildRows();
}

void QuestionList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // Rows of other parents are not laid out.
    if (parent != rootIndex())
        return;
    ++m_rowsGeneration;
    std::vector<int> heights;
    heights.reserve(std::size_t(end - start + 1));
    const EstimateMetrics metrics = estimateMetrics();
    for (int row = start; row <= end; ++row)
        heights.push_back(estimate(row, metrics));
    // New estimates are spliced in at start, pushing later rows down without remeasuring them.
    m_heights.insert(start, heights);
    // Each inserted row gets a 0, marking it as an estimate.
    m_measuredAt.insert(m_measuredAt.begin() + start, std::size_t(end - start + 1), 0);
    if (!isVisible())
        m_measureOnShow = true;
    updateGeometries();
    measureRowsInView();
    viewport()->update();
}

void QuestionList::rowsRemoved(const QModelIndex& parent, int start, int end)
{
    // Connected by hand, it runs after the model removed the rows. A range whose end lies past the
    // rows the list holds is left alone.
    if (parent != rootIndex() || end >= count())
        return;
    ++m_rowsGeneration;
    m_heights.remove(start, end - start + 1);
    m_measuredAt.erase(m_measuredAt.begin() + start, m_measuredAt.begin() + end + 1);
    updateGeometries();
    measureRowsInView();
    viewport()->update();
}

void QuestionList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // Readers hear of every change, including check states, before the early return below.
    QuestionListAccessible::rowsChanged(this, topLeft.row(), bottomRight.row(), roles);
    // An empty role list means any role changed, so heights are only rechecked when the text may
    // have changed.
    if (m_uniformHeight > 0 || (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)))
        return;
    // A changed text is measured again when in view; out of view it keeps
    // its height as an estimate until it is shown.
    const int last = std::min(bottomRight.row(), count() - 1);
    // Capped at the rows held, so the marks stay inside m_measuredAt.
    for (int row = std::max(0, topLeft.row()); row <= last; ++row)
        m_measuredAt[std::size_t(row)] = 0;
    measureRowsInView();
}

void QuestionList::updateGeometries()
{
    const QSize view = viewport()->size();
    verticalScrollBar()->setSingleStep(QuestionItemDelegate::MinimumHeight);
    verticalScrollBar()->setPageStep(view.height());
    // Example: a total of 5000 in a 400-high viewport scrolls from 0 to 4600. Content shorter than
    // the view gives a range of 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, m_heights.total() - view.height()));
    horizontalScrollBar()->setSingleStep(QuestionItemDelegate::MinimumHeight);
    horizontalScrollBar()->setPageStep(view.width());
    // Only a contents width beyond the viewport scrolls sideways.
    horizontalScrollBar()->setRange(0, std::max(0, m_contentsWidth - view.width()));
    QAbstractItemView::updateGeometries();
}

void QuestionList::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    // Rows just scrolled into view are measured.
    measureRowsInView();
}

void QuestionList::paintEvent(QPaintEvent* event)
{
    // Measuring happens before painting, so this frame draws final heights and no estimate
    // flickers first.
    measureRowsInView();
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QRect area = event->rect();
    for (int row = m_heights.rowAt(area.top() + verticalOffset()); row < count(); ++row) {
        const QModelIndex index = indexOfRow(row);
        option.rect = visualRect(index);
        if (option.rect.top() > area.bottom())
            break;
        // Restarts from the base state each row, so selection and focus flags do not carry over to
        // later rows.
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void QuestionList::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    // The list kept its width but its viewport did not: the vertical scroll
    // bar came or went, and the rows wrap at the width that leaves.
    if (m_measureWidth > 0 && width() == m_measuredFrameWidth && viewport()->width() != m_measureWidth)
        m_measureWidth = viewport()->width();
    // Rows a taller viewport now shows are measured at the measuring width; a new frame width
    // waits for remeasureAll.
    measureRowsInView();
}

void QuestionList::showEvent(QShowEvent* event)
{
    QAbstractItemView::showEvent(event);
    // The viewport has its laid-out size once shown, so the pending widths are taken now.
    if (m_measureOnShow) {
        m_measureOnShow = false;
        m_measureWidth = viewport()->width();
        m_measuredFrameWidth = width();
    }
    measureRowsInView();
}

void QuestionList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    QuestionListAccessible::currentRowChanged(this, current.row());
    // Only moves under user input emit here, and the flag tells chooseRow and mousePressEvent this
    // emit has been made.
    if (m_userInput && current.isValid()) {
        m_chosenByInput = true;
        emit itemChosen(current.row());
    }
}

void QuestionList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    QuestionListAccessible::selectionChanged(this, selected, deselected);
}

QItemSelectionModel::SelectionFlags QuestionList::selectionCommand(const QModelIndex& index,
                                                                   const QEvent*) const
{
    // The chosen item is always the one selected: no Ctrl-click or
    // Ctrl-arrow leaves the list without a selection or moves one apart.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void QuestionList::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base handling, so the check below sees only this press.
    m_chosenByInput = false;
    {
        const QScopedValueRollback<bool> input(m_userInput, true);
        QAbstractItemView::mousePressEvent(event);
    }
    const QModelIndex current = currentIndex();
    // A left press on the row already current does not change the current row, so itemChosen is
    // emitted here. A press below the last row, or with another button, emits nothing.
    if (!m_chosenByInput && event->button() == Qt::LeftButton && current.isValid()
        && indexAt(event->position().toPoint()) == current)
        emit itemChosen(current.row());
}

void QuestionList::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with a button held moves the current row through the base class, and itemChosen
    // follows each row reached.
    const QScopedValueRollback<bool> input(m_userInput, true);
    QAbstractItemView::mouseMoveEvent(event);
}

void QuestionList::keyPressEvent(QKeyEvent* event)
{
    // Arrow, page and Home/End keys move the current row through moveCursor, emitting itemChosen.
    const QScopedValueRollback<bool> input(m_userInput, true);
    QAbstractItemView::keyPressEvent(event);
}
