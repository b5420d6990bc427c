/*
 * Opens the PDF with Poppler anew on every call, either to count its pages or to draw one page in
 * grey. No document is kept between calls, so each call reads the file again.
 */
#include "scan/PdfPages.h"

#include <poppler-qt6.h>

#include <memory>

int PdfPageCount(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return -1;
    return document->numPages();
}

QImage RenderPdfPage(const QString& path, int page, int dpi)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    const std::unique_ptr<Poppler::Page> pdfPage = document ? document->page(page - 1) : nullptr;
    if (!pdfPage)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    return pdfPage->renderToImage(dpi, dpi).convertToFormat(QImage::Format_Grayscale8);
}
