// "Sprawdź karty odpowiedzi": scans and photos of the answer sheets of the
// open test are read, the pages that cannot be read are listed with the
// reason and their picture, doubtful decisions go to a person, and the
// results are appended to the test's results file.
#pragma once

#include "app/ScanReview.h"
#include "model/Baza.h"
#include "scan/SheetBatch.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ScanJob;
struct TScannedPage;

class ScanDialog : public QDialog
{
    Q_OBJECT

public:
    ScanDialog(const TTest& test, const QString& testPath, QWidget* parent = nullptr);
    ~ScanDialog() override;

    // The file and folder choosers; tests put their own answers here.
    std::function<QStringList(QWidget*)> AskFiles;
    std::function<QString(QWidget*)> AskFolder;
    std::function<QString(QWidget*)> AskClassList;

    QString ResultsPath() const { return m_resultsPath; }

    // Escape on the review goes back to the batch, keeping what was
    // decided; closing with sheets read and not saved asks first.
    void reject() override;

private:
    void AddPaths(const QStringList& paths);
    void cmdRead();
    void cmdCancel();
    void cmdReview();
    void cmdBackToBatch();
    void cmdSave();
    void jobPageRead(int index, const std::shared_ptr<TScannedPage>& page);
    void jobFinished(bool cancelled);
    void lstFailedCurrentRowChanged(int row);
    void ApplyReview();
    void ShowState();

    const TTest& m_test;
    std::string m_fingerprint;
    QString m_resultsPath;
    QStringList m_paths;
    std::map<std::string, std::string> m_classList;
    std::unique_ptr<ScanJob> m_job;
    TSheetCollector m_sheets;
    std::vector<std::shared_ptr<TScannedPage>> m_failed;
    std::vector<TReviewItem> m_review;
    int m_pagesRead = 0;
    bool m_unsaved = false;  // sheets read or decided since the last save

    QStackedWidget* stkPages;
    QListWidget* lstFiles;
    QPushButton* btnRead;
    QPushButton* btnCancel;
    QProgressBar* prbRead;
    QLabel* lblState;
    QListWidget* lstFailed;
    QLabel* imgFailed;
    QPushButton* btnReview;
    QPushButton* btnSave;
    ScanReview* scrReview;
};
