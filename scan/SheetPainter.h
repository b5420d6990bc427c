// Draws answer sheets: on a PDF for printing, or on an image, the same
// strokes either way.
#pragma once

#include "scan/SheetLayout.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// What a sheet says in words, besides its boxes.
struct TSheetTexts
{
    QString Title;
};

// Paints one page on a painter whose unit is a tenth of a millimetre.
void PaintSheetPage(QPainter& painter, const TSheetPage& page, const TSheetTexts& texts);
// The page as a white greyscale image at `dpi`.
QImage RenderSheetPage(const TSheetPage& page, const TSheetTexts& texts, int dpi);
// The pages on a printer or a PDF, from the paper's corner, each on a page
// of its own paper size; false when the device cannot be painted on.
bool PaintSheets(QPagedPaintDevice& device, const std::vector<TSheetPage>& pages, const TSheetTexts& texts);
// The pages as PDF bytes, one PDF page each.
QByteArray SheetsPdf(const std::vector<TSheetPage>& pages, const TSheetTexts& texts);
