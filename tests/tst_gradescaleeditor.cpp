// The grade-scale editor through its window: the presets fill the table,
// the faults of edited rows are explained beside it and never handed on,
// and a scale is handed on as typed.

#include "TestSupport.h"

#include "app/GradeScaleEditor.h"
#include "model/GradeScale.h"
#include "text/Cp1250.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;  // od, do, ocena

// Converts each TScoreRange into three strings (lower bound, upper bound, description), each
// passed through FromCp1250. Scales emitted by the editor and scales taken from GradePresets can
// then be compared as plain text with QCOMPARE, and a failure prints readable rows.
Rows RowsOf(const std::vector<TScoreRange>& ranges)
{
    Rows rows;
    for (const TScoreRange& range : ranges)
        rows << QStringList{FromCp1250(range.LowerBound), FromCp1250(range.UpperBound), FromCp1250(range.Description)};
    return rows;
}

} // namespace

// Each test function gets a fresh window whose editor starts on preset 0 as a percentage scale.
// m_handedOn records every scaleEdited emission in order, and the maximum-points callback reads
// m_points and counts its calls in m_pointsAsked.
class tst_GradeScaleEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetsFillTheTable_data();
    void presetsFillTheTable();
    void faultsAreExplainedAndNotHandedOn_data();
    void faultsAreExplainedAndNotHandedOn();
    void pointsMustReachTheTestsMaximum();
    void rowsAreAddedAndRemoved();
    void rowBeingTypedOutlivesAChangeOfQuestions();
    void percentScaleNeverCountsThePoints();
    void hiddenEditorChecksThePointsWhenShown();

private:
    // Types `text` into a cell as a user does: F2, select all, type, Enter.
    void typeInto(int row, int column, const QString& text);

    // Owns the top-level widget; the editor is its child, so resetting this in cleanup destroys
    // the editor and every pointer below with it.
    std::unique_ptr<QWidget> m_window;
    // These four point into widgets owned by m_window and are valid only between init and cleanup.
    GradeScaleEditor* m_editor = nullptr;
    QComboBox* m_preset = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_problems = nullptr;
    // Each emitted scale as rows plus its percentage flag. An empty list proves that a faulty
    // scale was not passed on; last() is the scale most recently passed on.
    QList<std::pair<Rows, bool>> m_handedOn;
    // Value the maximum-points callback returns; a test changes it to stand for a test whose
    // maximum has changed.
    int64_t m_points = 0;
    // Counts calls to the callback, so a test can prove when the editor does or does not ask for
    // the points.
    int m_pointsAsked = 0;
};

void tst_GradeScaleEditor::init()
{
    m_window = std::make_unique<QWidget>();
    m_editor = new GradeScaleEditor(m_window.get());
    m_editor->setGeometry(0, 0, 620, 320);
    m_window->resize(620, 320);
    m_preset = m_editor->findChild<QComboBox*>(QStringLiteral("cbGradePreset"));
    m_table = m_editor->findChild<QTableWidget*>(QStringLiteral("tblGradeScale"));
    m_problems = m_editor->findChild<QLabel*>(QStringLiteral("lblGradeScaleProblems"));
    // A failure here fails the current test before its body runs.
    QVERIFY(m_preset && m_table && m_problems);
    // Cleared and connected before setScale at the end of init. The tests expect m_handedOn to
    // still be empty after init, so setScale itself emits nothing.
    m_handedOn.clear();
    connect(m_editor, &GradeScaleEditor::scaleEdited, this,
            [this](const std::vector<TScoreRange>& ranges, bool percentage) {
                m_handedOn << std::make_pair(RowsOf(ranges), percentage);
            });
    // A test's own pass/fail ranges, out of 12 points.
    m_points = 12;
    m_pointsAsked = 0;
    // The lambda reads m_points on every call rather than capturing 12, so a later change of
    // m_points is seen on the next check.
    m_editor->setMaximumPoints([this] {
        ++m_pointsAsked;
        return m_points;
    });
    // Preset 0 is the two-row pass/fail scale. The fault cases below show its rows: 0–59 "Test
    // niezaliczony" and 60–100 "Test zaliczony".
    m_editor->setScale(GradePresets()[0].Ranges, true);
    m_window->show();
    // typeInto relies on keyboard focus and QApplication::focusWidget, which only work once the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_GradeScaleEditor::cleanup()
{
    m_window.reset();
}

void tst_GradeScaleEditor::typeInto(int row, int column, const QString& text)
{
    // Focus must be on the table so that F2 reaches it and the opened cell editor becomes the
    // focus widget.
    m_table->setFocus();
    m_table->setCurrentCell(row, column);
    QTest::keyClick(m_table, Qt::Key_F2);
    // A QPointer becomes null when the cell editor is deleted, which lets the wait below detect
    // that the editor closed.
    const QPointer<QWidget> editor = QApplication::focusWidget();
    // The focus widget must differ from the table itself, or F2 did not open an editor.
    QVERIFY(editor && editor != m_table);
    // Ctrl+A and Backspace clear the cell's previous text, so typing replaces it rather than
    // appending to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits what was typed, and closes the editor, once the
    // key has been handled.
    QTRY_VERIFY(!editor);
    // A failing check in this helper returns only from the helper. The calling test goes on, but
    // it is already marked failed.
    QCOMPARE(m_table->item(row, column)->text(), text);
}

void tst_GradeScaleEditor::presetsFillTheTable_data()
{
    QTest::addColumn<int>("downs");  // presses of Down in the preset list

    // Starts at 1 because init already selects preset 0. Each row's number of Down presses equals
    // the preset's index, and the row is tagged with the preset's name.
    for (int p = 1; p < int(GradePresets().size()); ++p)
        QTest::newRow(GradePresets()[size_t(p)].Name.c_str()) << p;
}

void tst_GradeScaleEditor::presetsFillTheTable()
{
    QFETCH(int, downs);

    // Confirms the starting point that the Down count is measured from. It also checks that the
    // last entry is "własna", which the fault test expects after any hand edit.
    QCOMPARE(m_preset->currentText(), QStringLiteral("zaliczony / niezaliczony"));
    QCOMPARE(m_preset->itemText(m_preset->count() - 1), QStringLiteral("własna"));
    m_preset->setFocus();
    // Each Down moves the selection one entry, so after `downs` presses the combo box shows the
    // preset at index `downs`.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(m_preset, Qt::Key_Down);
    const Rows expected = RowsOf(GradePresets()[size_t(downs)].Ranges);
    QCOMPARE(RowsOf(m_editor->ranges()), expected);
    // Every preset from index 1 on is required to have six rows, topped by "celujący (6)".
    QCOMPARE(m_table->rowCount(), 6);
    QCOMPARE(m_table->item(5, 2)->text(), QStringLiteral("celujący (6)"));
    QVERIFY(m_problems->text().isEmpty());
    QVERIFY(!m_handedOn.isEmpty());
    // Choosing a preset passes it on at once, as a percentage scale.
    QCOMPARE(m_handedOn.last(), std::make_pair(expected, true));
}

void tst_GradeScaleEditor::faultsAreExplainedAndNotHandedOn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");

    // Row 2 now starts at 70 while row 1 still ends at 59, so 60–69 is reported missing.
    QTest::newRow("gap") << 1 << 0 << "70" << "Między wierszami 1 i 2 brakuje wyników 60–69 %.";
    // Row 1 now ends at 65 while row 2 starts at 60, so 60–65 is covered twice.
    QTest::newRow("overlap") << 0 << 1 << "65" << "Wiersze 1 i 2 zachodzą na siebie (60–65 %).";
    // A decimal comma gives a value that is not a whole number, so it is refused.
    QTest::newRow("not a whole number") << 1 << 1 << "99,5"
                                        << "Wiersz 2: „do” musi być liczbą całkowitą, 0 lub większą.";
    QTest::newRow("no grade") << 0 << 2 << "" << "Wiersz 1: brak oceny.";
    // Row 1 now starts at 1, so scores of 0 have no row.
    QTest::newRow("not from 0") << 0 << 0 << "1" << "Skala musi zaczynać się od 0 %.";
}

void tst_GradeScaleEditor::faultsAreExplainedAndNotHandedOn()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, problem);

    typeInto(row, column, typed);
    // The bad text stays in the cell; the editor explains the problem rather than rejecting the
    // key presses.
    QCOMPARE(m_table->item(row, column)->text(), typed);
    QVERIFY2(m_problems->text().contains(problem), qPrintable(m_problems->text()));
    QVERIFY(m_handedOn.isEmpty());
    // Any hand edit switches the preset list to its last entry, "własna".
    QCOMPARE(m_preset->currentText(), QStringLiteral("własna"));

    // Mended, it goes out.
    typeInto(0, 0, QStringLiteral("0"));
    typeInto(0, 1, QStringLiteral("49"));
    typeInto(0, 2, QStringLiteral("Słabo"));
    typeInto(1, 0, QStringLiteral("50"));
    typeInto(1, 1, QStringLiteral("100"));
    QVERIFY2(m_problems->text().isEmpty(), qPrintable(m_problems->text()));
    QCOMPARE(m_handedOn.last(),
             std::make_pair(Rows{{"0", "49", "Słabo"}, {"50", "100", "Test zaliczony"}}, true));
}

void tst_GradeScaleEditor::pointsMustReachTheTestsMaximum()
{
    auto* percentage = m_editor->findChild<QCheckBox*>(QStringLiteral("cbPercentage"));
    // Checked because init passed true to setScale.
    QVERIFY(percentage->isChecked());
    QTest::mouseClick(percentage, Qt::LeftButton, {}, QPoint(8, percentage->height() / 2));
    // Unchecked, the scale counts points. The preset still ends at 100 while the callback returns
    // 12, so the message names 12 pkt.
    QVERIFY(!m_editor->percentage());
    QVERIFY2(m_problems->text().contains(
                 QStringLiteral("Skala musi kończyć się na 12 pkt, najwięcej, ile można zdobyć w teście.")),
             qPrintable(m_problems->text()));
    QVERIFY(m_handedOn.isEmpty());
    // The scale becomes valid only after the last of these three edits: 0–6 and 7–12 reach the
    // maximum of 12. Exactly one emission follows, with the flag false.
    typeInto(0, 1, QStringLiteral("6"));
    typeInto(1, 0, QStringLiteral("7"));
    typeInto(1, 1, QStringLiteral("12"));
    QCOMPARE(m_handedOn.size(), 1);
    QCOMPARE(m_handedOn.last(),
             std::make_pair(Rows{{"0", "6", "Test niezaliczony"}, {"7", "12", "Test zaliczony"}}, false));
}

void tst_GradeScaleEditor::rowsAreAddedAndRemoved()
{
    auto* add = m_editor->findChild<QPushButton*>(QStringLiteral("btnAddGradeRow"));
    auto* remove = m_editor->findChild<QPushButton*>(QStringLiteral("btnRemoveGradeRow"));
    // A third band of 100–100 % overlaps the second until the second ends sooner.
    typeInto(1, 1, QStringLiteral("99"));
    // Clears any emission from the edit above, so the counts below start at the click on add.
    m_handedOn.clear();
    // The new row starts one past the previous row's end: 99 + 1 = 100. It has no grade, so the
    // scale is not passed on yet.
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->item(2, 0)->text(), QStringLiteral("100"));
    QVERIFY(m_problems->text().contains(QStringLiteral("Wiersz 3: brak oceny.")));
    // The new row's grade has the keyboard.
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(m_table->currentColumn(), 2);
    // With a grade in row 3, the scale 0–59, 60–99, 100–100 is valid and goes out once, with three
    // rows.
    typeInto(2, 2, QStringLiteral("Wzorowo"));
    QCOMPARE(m_handedOn.size(), 1);
    QCOMPARE(m_handedOn.last().first.size(), 3);

    m_table->setCurrentCell(2, 0);
    // Removes the current row. What is left ends at 99, so it is explained and not passed on, and
    // the count stays at 1.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_table->rowCount(), 2);
    QVERIFY(m_problems->text().contains(QStringLiteral("Skala musi kończyć się na 100 %.")));
    QCOMPARE(m_handedOn.size(), 1);
    m_table->setCurrentCell(0, 0);
    QTest::mouseClick(remove, Qt::LeftButton);
    // With one row left, the remove button is disabled, so the further click changes nothing.
    QVERIFY(!remove->isEnabled());
    QCOMPARE(m_table->rowCount(), 1);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_table->rowCount(), 1);
}

void tst_GradeScaleEditor::rowBeingTypedOutlivesAChangeOfQuestions()
{
    auto* percentage = m_editor->findChild<QCheckBox*>(QStringLiteral("cbPercentage"));
    QTest::mouseClick(percentage, Qt::LeftButton, {}, QPoint(8, percentage->height() / 2));
    typeInto(0, 1, QStringLiteral("6"));
    typeInto(1, 0, QStringLiteral("7"));
    typeInto(1, 1, QStringLiteral("12"));
    // Points mode with a valid 0–6 / 7–12 scale against 12 points: passed on once.
    QCOMPARE(m_handedOn.size(), 1);
    // A third band, its grade not typed yet: not a scale.
    QTest::mouseClick(m_editor->findChild<QPushButton*>(QStringLiteral("btnAddGradeRow")), Qt::LeftButton);
    // In points mode, adding a row makes the editor ask the callback for the maximum.
    QVERIFY(m_pointsAsked > 0);
    typeInto(2, 0, QStringLiteral("13"));

    // A question more: the rows stay as typed, checked against 13 points,
    // and nothing goes out.
    m_points = 13;
    m_editor->recheck();
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->item(2, 0)->text(), QStringLiteral("13"));
    QCOMPARE(m_table->item(1, 1)->text(), QStringLiteral("12"));
    QVERIFY2(m_problems->text().contains(QStringLiteral("Wiersz 3: brak oceny.")), qPrintable(m_problems->text()));
    QVERIFY2(m_problems->text().contains(QStringLiteral("13 pkt")), qPrintable(m_problems->text()));
    // The scale is still incomplete (row 3 has no grade), so a new maximum does not cause an
    // emission.
    QCOMPARE(m_handedOn.size(), 1);
}

void tst_GradeScaleEditor::percentScaleNeverCountsThePoints()
{
    // Counting the points goes through every question of the test, and the
    // questions change with every key typed into one of them.
    for (int change = 0; change < 3; ++change)
        m_editor->recheck();
    typeInto(0, 2, QStringLiteral("Słabo"));
    QTest::mouseClick(m_editor->findChild<QPushButton*>(QStringLiteral("btnAddGradeRow")), Qt::LeftButton);
    // No recheck, edit or added row in percentage mode calls the callback. The count started at 0
    // in init, so neither setScale nor show asked either.
    QCOMPARE(m_pointsAsked, 0);
}

void tst_GradeScaleEditor::hiddenEditorChecksThePointsWhenShown()
{
    auto* percentage = m_editor->findChild<QCheckBox*>(QStringLiteral("cbPercentage"));
    QTest::mouseClick(percentage, Qt::LeftButton, {}, QPoint(8, percentage->height() / 2));
    // Switching to points asks the callback once, which returned 12.
    QVERIFY(m_problems->text().contains(QStringLiteral("12 pkt")));
    m_editor->hide();
    const int asked = m_pointsAsked;
    m_points = 20;
    for (int change = 0; change < 3; ++change)
        m_editor->recheck();
    // While the editor is hidden, recheck does not call the callback, however often it is called.
    QCOMPARE(m_pointsAsked, asked);
    m_editor->show();
    // Showing the editor runs the deferred check, which reads the new maximum of 20.
    QVERIFY2(m_problems->text().contains(QStringLiteral("20 pkt")), qPrintable(m_problems->text()));
    QVERIFY(m_pointsAsked > asked);
    // The preset ends at 100, which matches neither 12 nor 20, so nothing was passed on.
    QVERIFY(m_handedOn.isEmpty());
}

QTEST_MAIN(tst_GradeScaleEditor)
#include "tst_gradescaleeditor.moc"
