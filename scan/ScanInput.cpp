/*
 * Turns the paths the user gives into a flat list of pages, and then loads each page as an 8-bit
 * grey cv::Mat. ListScanPictures looks into folders one level deep and splits PDFs and TIFFs into
 * pages, collecting a Polish message for each path it cannot use. LoadScanPicture then picks
 * Poppler for a PDF and OpenCV for any other picture. It decides by the file's suffix alone.
 */
#include "scan/ScanInput.h"

#include "scan/PdfPages.h"
#include "scan/PictureCodecs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

constexpr int kPdfDpi = 200;

bool IsPdf(const QString& path)
{
    // Only the suffix is checked, case-insensitively; the file's contents are not looked at.
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

bool IsPicture(const QString& path)
{
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp")};
    // A PDF counts as a picture here, so that the files found in a folder keep their PDFs.
    return IsPdf(path) || kinds.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

bool IsTiff(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QStringLiteral("tif"), Qt::CaseInsensitive) == 0
        || suffix.compare(QStringLiteral("tiff"), Qt::CaseInsensitive) == 0;
}

// OpenCV takes a byte string, so the path is encoded the way the file system expects.
std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void AddFile(const QString& path, std::vector<TScanPicture>& pictures, QStringList& problems)
{
    if (!IsPdf(path)) {
        // A scanner's TIFF often holds the whole pile, a page a frame.
        const int pages = IsTiff(path) ? std::max(1, PictureFilePages(Native(path))) : 1;
        for (int page = 1; page <= pages; ++page)
            pictures.push_back({path, page});
        return;
    }
    // A PDF that cannot be opened is reported here, before any loading, and adds no pages.
    const int pages = PdfPageCount(path);
    if (pages < 0) {
        problems << QStringLiteral("%1: to nie jest czytelny plik PDF").arg(path);
        return;
    }
    for (int page = 1; page <= pages; ++page)
        pictures.push_back({path, page});
}

} // namespace

std::vector<TScanPicture> ListScanPictures(const QStringList& paths, QStringList& problems)
{
    std::vector<TScanPicture> pictures;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            problems << QStringLiteral("%1: nie ma takiego pliku ani folderu").arg(path);
        } else if (info.isDir()) {
            // Takes only readable files, sorted by name, and does not enter subfolders. Unlike a
            // path given directly, a file of an unknown kind inside a folder is skipped without a
            // message.
            const QStringList names = QDir(path).entryList(QDir::Files | QDir::Readable, QDir::Name);
            for (const QString& name : names)
                if (IsPicture(name))
                    AddFile(QDir(path).filePath(name), pictures, problems);
        } else if (!IsPicture(path)) {
            problems << QStringLiteral("%1: nieznany rodzaj pliku (oczekiwano PDF, JPEG, PNG lub TIFF)").arg(path);
        } else {
            AddFile(path, pictures, problems);
        }
    }
    return pictures;
}

cv::Mat LoadScanPicture(const TScanPicture& picture, QString& error)
{
    if (!IsPdf(picture.File)) {
        // OpenCV turns a JPEG as its EXIF orientation says.
        const cv::Mat gray = ReadGreyPicture(Native(picture.File), picture.Page);
        if (gray.empty())
            error = QStringLiteral("nie można odczytać obrazu");
        return gray;
    }
    const QImage image = RenderPdfPage(picture.File, picture.Page, kPdfDpi);
    if (image.isNull()) {
        error = QStringLiteral("nie można odczytać strony PDF");
        return {};
    }
    // The Mat only borrows the QImage's pixels, using its row stride, which may be wider than the
    // image. clone copies the pixels out before the image is destroyed on return.
    return cv::Mat(image.height(), image.width(), CV_8U, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()))
        .clone();
}
