// The questions of the open test as a list model. Each row shows its
// question's text. The model follows the document: every change of the test
// reaches the views through it, and a view never holds a question of its own.
#pragma once

#include "model/Baza.h"

#include <QAbstractListModel>

class TestDocument;

Q_DECLARE_METATYPE(TQuestion*)

class QuestionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The row's question, a TQuestion*.
    static constexpr int QuestionRole = Qt::UserRole;
    // The length of the row's text, for estimating its height unmeasured.
    static constexpr int TextLengthRole = Qt::UserRole + 1;

    explicit QuestionListModel(TestDocument& document, QObject* parent = nullptr);

    const TQuestion* Question(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A question dragged in the list moves there, as one step of the
    // document; the list itself never removes or inserts rows. A drag
    // carries the model it came from, and only this model's own drags are
    // taken: a row number means nothing to another list or another running
    // editor, and so the list needs no platform to tell who started a drag.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The number of questions changed, or another test is shown.
    void changed();

private:
    void RowsChanged(int first, int last);
    // This model in this process, as its drags name it.
    QByteArray DragOrigin() const;
    // The row a drag of this model carries; -1 for any other drag.
    int DraggedRow(const QMimeData* data) const;

    TestDocument& m_document;
};
