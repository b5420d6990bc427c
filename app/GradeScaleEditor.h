// The grade scale of a test as the teacher edits it: a ready-made scale to
// start from, the bands as a table (od, do, ocena), whether the bounds are
// percent or points, and, beside the table, in Polish, what keeps the rows
// from being a scale. Only a scale goes out: scaleEdited() is never emitted
// for rows with a fault, so nothing faulty is ever written.
#pragma once

#include "model/Baza.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class GradeScaleEditor : public QWidget
{
    Q_OBJECT

public:
    explicit GradeScaleEditor(QWidget* parent = nullptr);

    // Where the most points the test can score come from, which bounds in
    // points must reach. Asked only while the bounds are points: counting
    // them goes through every question.
    void setMaximumPoints(std::function<int64_t()> maximumPoints);
    // Shows a test's ranges and flag; rows being typed give way to them.
    void setScale(const std::vector<TScoreRange>& ranges, bool percentage);
    // The test's questions changed, and with them perhaps the most points:
    // the rows are checked again as they stand, a row still being typed
    // included, and nothing is handed on. While the editor is hidden (the
    // questions are typed on a page of their own) the check waits until it
    // shows: counting the points goes through every question.
    void recheck();
    // The rows as they stand in the table, Windows-1250.
    std::vector<TScoreRange> ranges() const;
    bool percentage() const;
    // What keeps the rows from being a scale; empty when they are one.
    QStringList problems() const;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // The rows and flag, each time an edit leaves them a scale.
    void scaleEdited(const std::vector<TScoreRange>& ranges, bool percentage);

private:
    void FillTable(const std::vector<TScoreRange>& ranges);
    // Checks the rows, shows what is wrong, names the preset they are, and
    // hands a scale on.
    void Check();

    void cbPresetChange(int index);
    void cbPercentageClick();
    void tblRangesChange();
    void btnAddRowClick();
    void btnRemoveRowClick();

    QComboBox* cbPreset = nullptr;
    QCheckBox* cbPercentage = nullptr;
    QTableWidget* tblRanges = nullptr;
    QLabel* lblProblems = nullptr;
    QPushButton* btnAddRow = nullptr;
    QPushButton* btnRemoveRow = nullptr;
    std::function<int64_t()> m_maximumPoints = [] { return int64_t(0); };
    bool m_filling = false;
    bool m_recheckWhenShown = false;
};
