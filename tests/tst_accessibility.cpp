// The question list and the import list as assistive technology reads them:
// through QAccessible, as a screen reader's bridge does.

#include "app/ImportListModel.h"
#include "app/QuestionListModel.h"
#include "app/TestDocument.h"
#include "text/Cp1250.h"
#include "ui/QuestionList.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Builds a test holding one question per text. Each text is stored through ToCp1250.
std::unique_ptr<TTest> TestOf(const QStringList& texts)
{
    auto test = std::make_unique<TTest>();
    for (const QString& text : texts)
        test->AddQuestion()->Text = ToCp1250(text);
    return test;
}

// What a bridge was told: the event, the row it was about and that row's name.
struct Told
{
    QAccessible::Event type;
    int row;
    QString name;
    // True only for a StateChanged event whose changed states include `checked`.
    bool checkChanged;
};

// Events gathered since the last clear; tests clear it before the step they check.
QList<Told> g_told;
// The only list whose events are recorded; Lists sets it on construction and resets it on
// destruction.
QObject* g_watched = nullptr;

// Installed as the accessibility update handler. It drops events from other objects and events
// about the list itself (child below 0). The row's name is read when the event arrives, so later
// renames do not change what was recorded. The cast assumes StateChanged events are
// QAccessibleStateChangeEvent objects.
void RecordEvent(QAccessibleEvent* event)
{
    if (event->object() != g_watched || event->child() < 0)
        return;
    QAccessibleInterface* item = event->accessibleInterface();
    const bool checkChanged = event->type() == QAccessible::StateChanged
                              && static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    g_told << Told{event->type(), event->child(), item ? item->text(QAccessible::Name) : QString(), checkChanged};
}

// An empty `name` matches any name, so a check can ask only about the event and the row.
bool WasTold(QAccessible::Event type, int row, const QString& name = QString())
{
    for (const Told& told : std::as_const(g_told)) {
        if (told.type == type && told.row == row && (name.isEmpty() || told.name == name))
            return true;
    }
    return false;
}

// Both lists as the program makes them: a question list over the test, and
// an import list of one line per row over the source, with ticks.
struct Lists
{
    // In import mode, the import model reads `test` directly. In question mode, the document opens
    // a second test built from the same texts, so `test` goes unused. questionModel is built over
    // `document`, which is declared before it and therefore already constructed.
    explicit Lists(bool import, const QStringList& texts)
        : test(TestOf(texts))
        , questionModel(document)
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QuestionList(&window);
        list->setObjectName(QStringLiteral("lstUnderTest"));
        list->setAccessibleName(QStringLiteral("Pytania"));
        layout->addWidget(list);
        if (import) {
            list->setUniformRowHeight(20);
            list->setModel(&importModel);
            importModel.SetSource(test.get());
        } else {
            list->setModel(&questionModel);
            document.Open(TestOf(texts), QString(), TestFileRecord());
        }
        window.resize(400, 300);
        // Set last, with the record cleared, so events from building the list are not counted.
        g_watched = list;
        g_told.clear();
    }
    ~Lists() { g_watched = nullptr; }

    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(list); }
    // child() gives null for a row outside the list, as rowsAreListItems checks for the row past
    // the end and for -1.
    QAccessibleInterface* item(int row) const { return accessible()->child(row); }

    std::unique_ptr<TTest> test;
    TestDocument document;
    QuestionListModel questionModel;
    ImportListModel importModel;
    QWidget window;
    QuestionList* list;
};

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAreListItems_data();
    void rowsAreListItems();
    void selectionFocusAndChoosing();
    void toggleTicksImportRow();
    void itemsFollowRowChanges_data();
    void itemsFollowRowChanges();
    void hundredThousandRows();
};

void tst_Accessibility::initTestCase()
{
    // Qt hands events on only while a reader is active, which on the
    // offscreen platform is never: the test plays the reader.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    // From here on, every accessibility event of the run goes through RecordEvent.
    QAccessible::installUpdateHandler(RecordEvent);
}

void tst_Accessibility::rowsAreListItems_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QStringList>("names");
    // The import list shows each question on one line, so "Stolica Polski\nto:" is named "Stolica
    // Polski to:", while the question list keeps the line break. The test function builds its
    // lists from its own copy of the question texts.
    const QStringList texts{"Ile to 2 + 2?", "Stolica Polski\nto:", "Źródło"};
    QTest::newRow("question list") << false << texts;
    QTest::newRow("import list") << true << QStringList{"Ile to 2 + 2?", "Stolica Polski to:", "Źródło"};
}

void tst_Accessibility::rowsAreListItems()
{
    QFETCH(bool, import);
    QFETCH(QStringList, names);

    Lists lists(import, {"Ile to 2 + 2?", "Stolica Polski\nto:", "Źródło"});
    lists.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
    QAccessibleInterface* list = lists.accessible();
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Pytania"));
    QCOMPARE(list->childCount(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QAccessibleInterface* item = list->child(row);
        QVERIFY(item);
        // Asking twice for the same row must give the same interface, so a reader can keep hold of
        // an item.
        QCOMPARE(item, list->child(row));
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), names[row]);
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), row);
        const QAccessible::State state = item->state();
        QVERIFY(state.selectable);
        QVERIFY(!state.selected);
        // Only import rows carry ticks, so only they are checkable and offer the toggle action.
        QCOMPARE(bool(state.checkable), import);
        QVERIFY(!state.checked);
        QVERIFY(item->actionInterface());
        QVERIFY(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                 import);
        // A reader that points at the row finds it.
        const QPoint centre = item->rect().center();
        QCOMPARE(list->childAt(centre.x(), centre.y()), item);
    }
    QVERIFY(!list->child(names.size()));
    QVERIFY(!list->child(-1));
}

void tst_Accessibility::selectionFocusAndChoosing()
{
    Lists lists(false, {"Pierwsze", "Drugie", "Trzecie", "Czwarte"});
    QSignalSpy chosen(lists.list, &QuestionList::itemChosen);
    lists.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&lists.window));
    lists.list->setFocus();
    QTRY_VERIFY(lists.list->hasFocus());

    // With the keyboard focus on the list, setting the current row both focuses and selects the
    // item, and tells both, without choosing it.
    lists.list->setCurrentRow(1);
    QVERIFY(lists.item(1)->state().selected);
    QVERIFY(lists.item(1)->state().focused);
    QVERIFY(!lists.item(0)->state().selected);
    QVERIFY(!lists.item(0)->state().focused);
    QCOMPARE(lists.accessible()->focusChild(), lists.item(1));
    QVERIFY(WasTold(QAccessible::Focus, 1, QStringLiteral("Drugie")));
    QVERIFY(WasTold(QAccessible::Selection, 1, QStringLiteral("Drugie")));
    QVERIFY(chosen.isEmpty());

    // The keyboard moves the focus and the selection, and tells.
    g_told.clear();
    QTest::keyClick(lists.list, Qt::Key_Down);
    QCOMPARE(lists.list->currentRow(), 2);
    QVERIFY(WasTold(QAccessible::Focus, 2, QStringLiteral("Trzecie")));
    QVERIFY(WasTold(QAccessible::Selection, 2, QStringLiteral("Trzecie")));
    QVERIFY(WasTold(QAccessible::SelectionRemove, 1));
    QVERIFY(lists.item(2)->state().selected);
    QVERIFY(!lists.item(1)->state().selected);

    // Pressing an item chooses it as a click does, also the chosen one again.
    chosen.clear();
    lists.item(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(lists.list->currentRow(), 0);
    QVERIFY(lists.item(0)->state().selected);
    // Pressing the row that is already current chooses it again, so the spy holds two signals,
    // both for row 0.
    lists.item(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0][0].toInt(), 0);
    QCOMPARE(chosen[1][0].toInt(), 0);

    // A list without the keyboard focus selects, but moves no reader's focus.
    lists.list->clearFocus();
    QTRY_VERIFY(!lists.list->hasFocus());
    g_told.clear();
    lists.list->setCurrentRow(3);
    QVERIFY(WasTold(QAccessible::Selection, 3));
    QVERIFY(!WasTold(QAccessible::Focus, 3));
    QVERIFY(!lists.item(3)->state().focused);
    QVERIFY(!lists.accessible()->focusChild());
}

void tst_Accessibility::toggleTicksImportRow()
{
    Lists lists(true, {"Pierwsze", "Drugie", "Trzecie"});
    lists.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
    QAccessibleInterface* second = lists.item(1);
    const QString toggle = QAccessibleActionInterface::toggleAction();

    second->actionInterface()->doAction(toggle);
    QCOMPARE(lists.importModel.TickedCount(), 1);
    QCOMPARE(lists.importModel.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(second->state().checked);
    QVERIFY(!lists.item(0)->state().checked);
    QVERIFY(WasTold(QAccessible::StateChanged, 1, QStringLiteral("Drugie")));
    QVERIFY(std::any_of(g_told.cbegin(), g_told.cend(), [](const Told& told) { return told.checkChanged; }));

    second->actionInterface()->doAction(toggle);
    QCOMPARE(lists.importModel.TickedCount(), 0);
    QVERIFY(!second->state().checked);

    // Ticking every row at once tells of the rows a reader has met, not of all.
    g_told.clear();
    // Only rows 0 and 1 are told: their interfaces were asked for above (second at row 1, item(0)
    // for its state), while row 2 never was.
    lists.importModel.SetTicks({true, true, true});
    QVERIFY(second->state().checked);
    QVERIFY(WasTold(QAccessible::StateChanged, 0));
    QVERIFY(WasTold(QAccessible::StateChanged, 1));
    QVERIFY(!WasTold(QAccessible::StateChanged, 2));
}

void tst_Accessibility::itemsFollowRowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("first deleted") << "delete 0" << QStringList{"B", "C"};
    QTest::newRow("middle deleted") << "delete 1" << QStringList{"A", "C"};
    QTest::newRow("added") << "add" << QStringList{"A", "B", "C", "Pytanie nr 4"};
    QTest::newRow("retyped") << "retype 1" << QStringList{"A", "Nowe", "C"};
    QTest::newRow("other test") << "reset" << QStringList{"X", "Y"};
}

void tst_Accessibility::itemsFollowRowChanges()
{
    QFETCH(QString, change);
    QFETCH(QStringList, names);

    Lists lists(false, {"A", "B", "C"});
    lists.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
    // A reader has met every row.
    QList<QAccessible::Id> met;
    // Unique ids are taken before the change so the check below can ask whether those same items
    // still exist.
    for (int row = 0; row < 3; ++row)
        met << QAccessible::uniqueId(lists.item(row));

    // Applies the change named by the data row. "add" appends a question whose default name the
    // data expects as "Pytanie nr 4".
    if (change == QLatin1String("delete 0"))
        lists.document.RemoveQuestion(0);
    else if (change == QLatin1String("delete 1"))
        lists.document.RemoveQuestion(1);
    else if (change == QLatin1String("add"))
        lists.document.AppendQuestion();
    else if (change == QLatin1String("retype 1"))
        lists.document.SetQuestionText(1, "Nowe");
    else
        lists.document.Open(TestOf({"X", "Y"}), QString(), TestFileRecord());

    QAccessibleInterface* list = lists.accessible();
    QCOMPARE(list->childCount(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(list->child(row)->text(QAccessible::Name), names[row]);
        QCOMPARE(list->indexOfChild(list->child(row)), row);
    }
    if (change.startsWith(QLatin1String("retype"))) {
        // The same items, the retyped one telling its new name.
        QCOMPARE(QAccessible::uniqueId(list->child(1)), met[1]);
        QVERIFY(WasTold(QAccessible::NameChanged, 1, QStringLiteral("Nowe")));
    } else {
        // The items met before stood for rows that have moved: they are gone.
        for (const QAccessible::Id id : std::as_const(met))
            QVERIFY(!QAccessible::accessibleInterface(id));
    }
}

// Builds a list of 100000 questions. The last row starts off-screen; pressing it makes it current
// and scrolls it into view, which pushes row 0 off-screen, and a reader pointing at its centre
// then finds it.
void tst_Accessibility::hundredThousandRows()
{
    QStringList texts;
    for (int i = 1; i <= 100000; ++i)
        texts << QStringLiteral("Pytanie %1").arg(i);
    Lists lists(false, texts);
    lists.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
    QAccessibleInterface* list = lists.accessible();
    QCOMPARE(list->childCount(), 100000);

    QAccessibleInterface* last = list->child(99999);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("Pytanie 100000"));
    // A 400 by 300 window shows only the first few rows, so row 99999 starts outside the view.
    QVERIFY(last->state().offscreen);
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(lists.list->currentRow(), 99999);
    QVERIFY(last->state().selected);
    QVERIFY(!last->state().offscreen);
    QVERIFY(list->child(0)->state().offscreen);
    const QPoint centre = last->rect().center();
    QCOMPARE(list->childAt(centre.x(), centre.y()), last);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
