// The results view ("wyniki" on the summary page): what the class scored,
// how each question did and how the test did as a whole, read from the
// test's results file and any other results files the teacher adds.
#pragma once

#include "app/ClassResults.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class ResultsView : public QDialog
{
    Q_OBJECT

public:
    // Reads the test's own results file, when there is one. The test must
    // outlive the view, which is window-modal for that reason.
    ResultsView(const TTest& test, const QString& testPath, QWidget* parent);

signals:
    // The teacher asked to see question `index` (in the test's order).
    void QuestionChosen(int index);

private:
    void btnAddFilesClick();
    void btnExportClick();
    void tblQuestionsDoubleClick(int row);

    void ShowResults();
    QString ReadSummary() const;
    void FillClassTable();
    void FillGradeTable();
    void FillQuestionTable();
    void FillStatisticTable();
    // The plots, when their tab is shown and they are out of date.
    void FillCharts();
    // The grades in the order the test's ranges name them.
    QStringList RangeGrades() const;

    const TTest& m_test;
    const QString m_testPath;
    ClassResults m_results;
    bool m_defaultFileMissing = false;
    bool m_chartsStale = true;

    QLabel* lblRead = nullptr;
    QListWidget* lstProblems = nullptr;
    QTabWidget* tabResults = nullptr;
    QTableWidget* tblClass = nullptr;
    QTableWidget* tblGrades = nullptr;
    QTableWidget* tblQuestions = nullptr;
    QTableWidget* tblStatistics = nullptr;
    QWidget* tsPlots = nullptr;
    QWidget* chtHistogram = nullptr;  // from the charts module, once shown
    QWidget* chtQuestions = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
};
