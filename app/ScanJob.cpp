/*
 * Reads the pictures one by one on a QThread and posts each page, then the end, back to this
 * object's thread as queued signals. Cancel sets a flag that is checked before each page, and the
 * destructor cancels and waits for the thread before deleting it.
 */
#include "app/ScanJob.h"

ScanJob::ScanJob(const TScanReading& reading, std::vector<TScanPicture> pictures, QObject* parent)
    : QObject(parent), m_reading(reading), m_pictures(std::move(pictures))
{
    // Lets the page pointer be carried as an argument of signals delivered through queued
    // connections.
    qRegisterMetaType<std::shared_ptr<TScannedPage>>();
}

ScanJob::~ScanJob()
{
    Cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void ScanJob::Start()
{
    m_thread = QThread::create([this] {
        int index = 0;
        for (const TScanPicture& picture : m_pictures) {
            if (m_cancel)
                break;
            std::shared_ptr<TScannedPage> page = m_reading.ReadPage(picture);
            QMetaObject::invokeMethod(this, [this, index, page] { emit pageRead(index, page); },
                                      Qt::QueuedConnection);
            ++index;
        }
        const bool cancelled = m_cancel;
        QMetaObject::invokeMethod(this, [this, cancelled] { emit finished(cancelled); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ScanJob::Cancel()
{
    m_cancel = true;
}
