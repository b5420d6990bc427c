#include "QuestionListModel.h"

#include "TestDocument.h"
#include "text/Cp1250.h"

#include <QCoreApplication>
#include <QMimeData>

namespace {

// What a dragged question carries: the model it came from and its row.
const QString kRowMimeType = QStringLiteral("application/x-testarion-question-row");

} // namespace

QuestionListModel::QuestionListModel(TestDocument& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    connect(&document, &TestDocument::aboutToReplace, this, &QuestionListModel::beginResetModel);
    const auto replaced = [this] {
        endResetModel();
        emit changed();
    };
    connect(&document, &TestDocument::loaded, this, replaced);
    connect(&document, &TestDocument::closed, this, replaced);
    connect(&document, &TestDocument::questionsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&document, &TestDocument::questionsInserted, this, [this] {
        endInsertRows();
        emit changed();
    });
    connect(&document, &TestDocument::questionsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&document, &TestDocument::questionsRemoved, this, [this] {
        endRemoveRows();
        emit changed();
    });
    // A move changes what the rows between its ends show: the list measures
    // those rows again and keeps every other one.
    connect(&document, &TestDocument::questionsReordered, this, &QuestionListModel::RowsChanged);
    connect(&document, &TestDocument::questionChanged, this, [this](int row) { RowsChanged(row, row); });
}

void QuestionListModel::RowsChanged(int first, int last)
{
    emit dataChanged(index(first), index(last));
}

const TQuestion* QuestionListModel::Question(int row) const
{
    const TTest* test = m_document.CurrentTest();
    return test ? test->GetQuestion(row) : nullptr;
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    const TTest* test = m_document.CurrentTest();
    return parent.isValid() || !test ? 0 : int(test->Questions.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    const TQuestion* question = index.isValid() ? Question(index.row()) : nullptr;
    if (!question)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // The closing line break is the list's own: an item ends with it.
        return FromCp1250(question->Text) + QLatin1Char('\n');
    case TextLengthRole:
        return int(question->Text.size());
    case QuestionRole:
        return QVariant::fromValue(const_cast<TQuestion*>(question));
    default:
        return QVariant();
    }
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex& index) const
{
    // Between two rows (the list's own index) a question may be dropped too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList QuestionListModel::mimeTypes() const
{
    return {kRowMimeType};
}

QMimeData* QuestionListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.size() != 1)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kRowMimeType, DragOrigin() + ' ' + QByteArray::number(indexes.first().row()));
    return data;
}

QByteArray QuestionListModel::DragOrigin() const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
           + QByteArray::number(reinterpret_cast<quintptr>(this), 16);
}

int QuestionListModel::DraggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kRowMimeType))
        return -1;
    const QList<QByteArray> parts = data->data(kRowMimeType).split(' ');
    if (parts.size() != 2 || parts[0] != DragOrigin())
        return -1;
    bool isNumber = false;
    const int row = parts[1].toInt(&isNumber);
    return isNumber && row >= 0 && row < rowCount() ? row : -1;
}

bool QuestionListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                        const QModelIndex&) const
{
    return action == Qt::MoveAction && DraggedRow(data) >= 0;
}

bool QuestionListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                     const QModelIndex& parent)
{
    const int from = DraggedRow(data);
    if (action != Qt::MoveAction || from < 0)
        return false;
    const int count = rowCount();
    // Dropped on a row: it takes that row's place. Between rows: it goes
    // before the row below, which moves up one when the question came from
    // above it. Past the last row: to the end.
    int to = parent.isValid() ? parent.row() : row < 0 ? count - 1 : row > from ? row - 1 : row;
    to = qBound(0, to, count - 1);
    m_document.MoveQuestion(from, to);
    return true;
}
