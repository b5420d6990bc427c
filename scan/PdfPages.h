// Scanned PDF files: how many pages they hold and each page as a picture,
// through Poppler.
#pragma once

#include <QImage>
#include <QString>

// The pages of the PDF file at `path`; -1 when it is not a readable PDF
// (damaged, or locked with a password).
int PdfPageCount(const QString& path);

// Page `page` (1-based) drawn in grey at `dpi`; null when it cannot be.
QImage RenderPdfPage(const QString& path, int page, int dpi);
