// The list models over the current test and over the import source, under
// Qt's model tester while they change.

#include "app/ImportListModel.h"
#include "app/QuestionListModel.h"
#include "app/TestDocument.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

std::unique_ptr<TTest> NumberedTest(int questions)
{
    auto test = std::make_unique<TTest>();
    for (int i = 0; i < questions; ++i)
        test->AddQuestion()->Text = "Q" + std::to_string(i + 1);
    return test;
}

QStringList Shown(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

} // namespace

class tst_ListModels : public QObject
{
    Q_OBJECT

private slots:
    void questionRowsFollowTheDocument_data();
    void questionRowsFollowTheDocument();
    void retypingChangesOneRow();
    void droppedQuestionMoves_data();
    void droppedQuestionMoves();
    void onlyItsOwnDragsAreTaken();
    void ticksAreCountedAndCopiedInOrder();
};

void tst_ListModels::questionRowsFollowTheDocument_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("shownAfter");
    QTest::newRow("first") << 0 << QStringList{"Q2\n", "Q3\n", "Pytanie nr 4\n", "Źródło\n"};
    QTest::newRow("middle") << 1 << QStringList{"Q1\n", "Q3\n", "Pytanie nr 4\n", "Źródło\n"};
    QTest::newRow("last") << 4 << QStringList{"Q1\n", "Q2\n", "Q3\n", "Pytanie nr 4\n"};
    QTest::newRow("outside") << 5 << QStringList{"Q1\n", "Q2\n", "Q3\n", "Pytanie nr 4\n", "Źródło\n"};
}

void tst_ListModels::questionRowsFollowTheDocument()
{
    QFETCH(int, removed);
    QFETCH(QStringList, shownAfter);

    TestDocument document;
    QuestionListModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QuestionListModel::changed);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.Question(0));

    document.Open(NumberedTest(3), QStringLiteral("/nowhere.test"), TestFileRecord());
    const TTest& test = *document.CurrentTest();
    QCOMPARE(Shown(model), (QStringList{"Q1\n", "Q2\n", "Q3\n"}));
    QCOMPARE(document.AppendQuestion(), 3);
    TQuestion source;
    source.Text = "\x8Fr\xF3" "d\xB3o";  // "Źródło"
    source.AddAnswer()->Text = "a";
    document.ImportQuestions({&source}, false);
    QCOMPARE(test.QuestionCount, 5);
    QCOMPARE(test.GetQuestion(4)->Answers.size(), std::size_t(1));

    document.RemoveQuestion(removed);
    QCOMPARE(Shown(model), shownAfter);
    QCOMPARE(model.rowCount(), test.QuestionCount);
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row, 0).data(QuestionListModel::QuestionRole).value<TQuestion*>(),
                 test.GetQuestion(row));
        QCOMPARE(model.index(row, 0).data(QuestionListModel::TextLengthRole).toInt(),
                 int(test.GetQuestion(row)->Text.size()));
    }
    // Opening, adding, importing and each real removal are announced.
    QCOMPARE(changed.count(), removed < 5 ? 4 : 3);

    // Undone, a removal puts the same question back in its row.
    if (removed < 5) {
        document.UndoStack()->undo();
        QCOMPARE(Shown(model), (QStringList{"Q1\n", "Q2\n", "Q3\n", "Pytanie nr 4\n", "Źródło\n"}));
    }

    document.Close();
    QCOMPARE(model.rowCount(), 0);
}

void tst_ListModels::retypingChangesOneRow()
{
    TestDocument document;
    QuestionListModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    document.Open(NumberedTest(3), QStringLiteral("/nowhere.test"), TestFileRecord());
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&model, &QuestionListModel::changed);

    document.SetQuestionText(1, "Q2\r\nwiersz");
    QCOMPARE(document.CurrentTest()->GetQuestion(1)->Text, std::string("Q2\r\nwiersz"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Q2\nwiersz\n"));
    QCOMPARE(dataChanged.count(), 1);
    QCOMPARE(dataChanged.first().at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(dataChanged.first().at(1).toModelIndex(), model.index(1, 0));
    // The same text again changes nothing; the count never changed.
    document.SetQuestionText(1, "Q2\r\nwiersz");
    QCOMPARE(dataChanged.count(), 1);
    // A move changes the rows between its ends, and only those.
    document.MoveQuestion(0, 1);
    QCOMPARE(Shown(model), (QStringList{"Q2\nwiersz\n", "Q1\n", "Q3\n"}));
    QCOMPARE(dataChanged.count(), 2);
    QCOMPARE(dataChanged.last().at(1).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.count(), 0);
}

void tst_ListModels::droppedQuestionMoves_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("row");     // the row dropped before, -1 for none
    QTest::addColumn<int>("onRow");   // the row dropped on, -1 for none
    QTest::addColumn<QStringList>("shownAfter");
    QTest::newRow("down, between rows") << 0 << 3 << -1 << QStringList{"Q2\n", "Q3\n", "Q1\n", "Q4\n"};
    QTest::newRow("up, between rows") << 3 << 1 << -1 << QStringList{"Q1\n", "Q4\n", "Q2\n", "Q3\n"};
    QTest::newRow("on a row") << 0 << -1 << 2 << QStringList{"Q2\n", "Q3\n", "Q1\n", "Q4\n"};
    QTest::newRow("past the last row") << 1 << -1 << -1 << QStringList{"Q1\n", "Q3\n", "Q4\n", "Q2\n"};
    QTest::newRow("on itself") << 2 << -1 << 2 << QStringList{"Q1\n", "Q2\n", "Q3\n", "Q4\n"};
}

void tst_ListModels::droppedQuestionMoves()
{
    QFETCH(int, dragged);
    QFETCH(int, row);
    QFETCH(int, onRow);
    QFETCH(QStringList, shownAfter);

    TestDocument document;
    QuestionListModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    document.Open(NumberedTest(4), QStringLiteral("/nowhere.test"), TestFileRecord());
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(dragged, 0)}));
    QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, row, 0,
                               onRow < 0 ? QModelIndex() : model.index(onRow, 0)));
    QCOMPARE(Shown(model), shownAfter);
    // One step, which undoes.
    QCOMPARE(document.UndoStack()->count(), dragged == onRow ? 0 : 1);
    document.UndoStack()->undo();
    QCOMPARE(Shown(model), (QStringList{"Q1\n", "Q2\n", "Q3\n", "Q4\n"}));
}

void tst_ListModels::onlyItsOwnDragsAreTaken()
{
    TestDocument document;
    QuestionListModel model(document);
    QuestionListModel otherList(document);
    document.Open(NumberedTest(4), QStringLiteral("/nowhere.test"), TestFileRecord());
    const QModelIndex target = model.index(2, 0);

    std::unique_ptr<QMimeData> own(model.mimeData({model.index(0, 0)}));
    QVERIFY(model.canDropMimeData(own.get(), Qt::MoveAction, -1, 0, target));
    QVERIFY(!model.canDropMimeData(own.get(), Qt::CopyAction, -1, 0, target));
    // Another list's row, and a bare row number as another program could
    // put it, name no question of this list.
    std::unique_ptr<QMimeData> other(otherList.mimeData({otherList.index(0, 0)}));
    auto bare = std::make_unique<QMimeData>();
    bare->setData(model.mimeTypes().first(), "0");
    for (const QMimeData* foreign : {other.get(), bare.get()}) {
        QVERIFY(!model.canDropMimeData(foreign, Qt::MoveAction, -1, 0, target));
        QVERIFY(!model.dropMimeData(foreign, Qt::MoveAction, -1, 0, target));
    }
    QCOMPARE(Shown(model), (QStringList{"Q1\n", "Q2\n", "Q3\n", "Q4\n"}));
    QCOMPARE(document.UndoStack()->count(), 0);
}

void tst_ListModels::ticksAreCountedAndCopiedInOrder()
{
    auto source = NumberedTest(5);
    source->GetQuestion(2)->Text = "dwa\r\nwiersze";
    ImportListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy ticksChanged(&model, &ImportListModel::ticksChanged);
    model.SetSource(source.get());
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.TickedCount(), 0);
    // One line per row.
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("dwa wiersze"));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);

    QVERIFY(model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));  // ticked already
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("tekst"), Qt::EditRole));
    QCOMPARE(model.TickedCount(), 2);
    QCOMPARE(model.Ticked(), (std::vector<const TQuestion*>{source->GetQuestion(1), source->GetQuestion(3)}));
    QCOMPARE(model.index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    model.SetTicks({true, false, false, false, true});
    QCOMPARE(model.TickedCount(), 2);
    QCOMPARE(model.Ticked(), (std::vector<const TQuestion*>{source->GetQuestion(0), source->GetQuestion(4)}));
    QVERIFY(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.TickedCount(), 1);
    QCOMPARE(ticksChanged.count(), 5);

    // A new source starts with nothing ticked.
    model.SetSource(source.get());
    QCOMPARE(model.TickedCount(), 0);
    model.SetSource(nullptr);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.Ticked().empty());
}

QTEST_MAIN(tst_ListModels)
#include "tst_listmodels.moc"
