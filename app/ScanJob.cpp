#include "app/ScanJob.h"

#include <opencv2/imgproc.hpp>

namespace {

QImage ToImage(const cv::Mat& gray)
{
    if (gray.empty())
        return {};
    return QImage(gray.data, gray.cols, gray.rows, int(gray.step), QImage::Format_Grayscale8).copy();
}

std::shared_ptr<TScannedPage> ReadOne(const TScanPicture& picture)
{
    auto page = std::make_shared<TScannedPage>();
    page->Picture = picture;
    QString error;
    const cv::Mat gray = LoadScanPicture(picture, error);
    if (gray.empty()) {
        page->Reason = error.toStdString();
        return page;
    }
    page->Reading = ReadSheetPage(gray);
    page->Reason = page->Reading.Reason;
    const cv::Mat& straight = page->Reading.Straightened;
    if (!page->Reading.Readable) {
        const double scale = std::min(1.0, 900.0 / std::max(gray.cols, gray.rows));
        cv::Mat small;
        cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
        page->Preview = ToImage(small);
        return page;
    }
    const cv::Rect whole(0, 0, straight.cols, straight.rows);
    for (const TRowReading& row : page->Reading.Rows)
        page->RowPictures.push_back(row.Decision.Doubtful ? ToImage(straight(row.Area & whole)) : QImage());
    if (page->Reading.StudentDoubtful && page->Reading.StudentArea.area() > 0)
        page->StudentPicture = ToImage(straight(page->Reading.StudentArea & whole));
    // The whole straightened page is not kept: a batch holds hundreds.
    page->Reading.Straightened.release();
    return page;
}

} // namespace

ScanJob::ScanJob(std::vector<TScanPicture> pictures, QObject* parent)
    : QObject(parent), m_pictures(std::move(pictures))
{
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
            std::shared_ptr<TScannedPage> page = ReadOne(picture);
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
