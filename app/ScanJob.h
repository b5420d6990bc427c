// Reads a batch of scans on a thread of its own, so that the window stays
// responsive and the teacher may stop it; every page is reported as it is
// read, with what a person needs to see of it.
#pragma once

#include "app/ScanReading.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

class ScanJob : public QObject
{
    Q_OBJECT

public:
    // `reading`: the module's, which stays loaded.
    ScanJob(const TScanReading& reading, std::vector<TScanPicture> pictures, QObject* parent = nullptr);
    ~ScanJob() override;
    void Start();
    // Stops after the page being read; the pages read so far stay.
    void Cancel();

signals:
    void pageRead(int index, const std::shared_ptr<TScannedPage>& page);
    void finished(bool cancelled);

private:
    const TScanReading& m_reading;
    std::vector<TScanPicture> m_pictures;
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
};
