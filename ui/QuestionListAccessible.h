// What assistive technology sees of a QuestionList: a list with one list
// item per row, named by the row's text, selectable, checkable where the
// model gives the row a check state, with actions to choose the row and to
// tick it. Items are made when first asked for and kept by row, so that a
// list of a hundred thousand rows makes only the items a reader visits; when
// rows come, go, move or the model is reset, the kept items are dropped.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>

class QItemSelection;
class QuestionList;

class QuestionListAccessible : public QAccessibleWidget
{
public:
    explicit QuestionListAccessible(QuestionList* list);
    ~QuestionListAccessible() override;

    // Makes every QuestionList answer with this interface; later calls do nothing.
    static void install();

    // What the list reports to assistive technology while a reader is
    // active: the current row took the focus, the selection changed, rows
    // changed their text or check state.
    static void currentRowChanged(QuestionList* list, int row);
    static void selectionChanged(QuestionList* list, const QItemSelection& selected,
                                 const QItemSelection& deselected);
    static void rowsChanged(QuestionList* list, int first, int last, const QList<int>& roles);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QuestionList* list() const;
    // Drops the kept items when the rows changed since they were made.
    void dropItemsIfStale() const;
    void dropItems() const;

    mutable QHash<int, QAccessible::Id> m_items;
    mutable quint64 m_generation = 0;
};
