// One row of a QuestionList as assistive technology sees it: a list item
// named by the row's text (Qt::AccessibleTextRole, else Qt::DisplayRole),
// with its selection, focus and check state, and the actions "Press" and
// "SetFocus" (choose the row as a click would) and, for a row with a check
// state, "Toggle". An item belongs to one arrangement of the rows: once rows
// are inserted, removed, moved or reset it is no longer valid.
#pragma once

#include <QAccessibleInterface>
#include <QModelIndex>
#include <QPointer>

class QuestionList;

class QuestionListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    QuestionListItemAccessible(QuestionList* list, int row);

    int row() const { return m_row; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QModelIndex index() const;
    bool isCheckable(const QModelIndex& index) const;

    QPointer<QuestionList> m_list;
    int m_row;
    quint64 m_generation;
};
