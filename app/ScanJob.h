// Reads a batch of scans on a thread of its own, so that the window stays
// responsive and the teacher may stop it; every page is reported as it is
// read, with what a person needs to see of it.
#pragma once

#include "scan/ScanInput.h"
#include "scan/SheetReader.h"

#include <QImage>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

// One page as the window needs it: the reading without the straightened
// picture, and cut-outs of what a person must look at.
struct TScannedPage
{
    TScanPicture Picture;
    std::string Reason;  // why the page cannot be read; empty when it can
    TPageReading Reading;
    std::vector<QImage> RowPictures;  // per row: the row when doubtful, else null
    QImage StudentPicture;            // the number grid when doubtful
    QImage Preview;                   // the whole page, small, when unreadable
};

class ScanJob : public QObject
{
    Q_OBJECT

public:
    explicit ScanJob(std::vector<TScanPicture> pictures, QObject* parent = nullptr);
    ~ScanJob() override;
    void Start();
    // Stops after the page being read; the pages read so far stay.
    void Cancel();

signals:
    void pageRead(int index, const std::shared_ptr<TScannedPage>& page);
    void finished(bool cancelled);

private:
    std::vector<TScanPicture> m_pictures;
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
};
