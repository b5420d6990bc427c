/*
 * Draws answer sheet pages with QPainter from LayOutPage's geometry, so the printed positions
 * match what reading a scan expects. PaintSheetPage draws one page in tenths of a millimetre from
 * the page's top-left corner, and the caller sets the scale first. RenderSheetPage scales it into
 * a greyscale QImage, and PaintSheets draws page after page onto a paged device. SheetsPdf runs
 * PaintSheets into a PDF held in memory.
 */
#include "scan/SheetPainter.h"

#include "scan/SheetCode.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qrencode.h>

#include <memory>

namespace {

// Drawing coordinates are tenths of a millimetre.
constexpr double kUnit = 10.0;

// For example, a rectangle at 8 mm comes out at 80 units.
QRectF Units(const TRectMm& rect)
{
    return {rect.X * kUnit, rect.Y * kUnit, rect.W * kUnit, rect.H * kUnit};
}

QFont SheetFont(double heightMm, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The pixel size is given in drawing units, so the font scales with the painter: 4.2 mm
    // becomes 42.
    font.setPixelSize(static_cast<int>(heightMm * kUnit));
    font.setBold(bold);
    return font;
}

QString Letter(int index)
{
    return QString(QChar('A' + index));
}

void PaintCode(QPainter& painter, const TRectMm& where, const std::string& text)
{
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!code)
        return;
    const QRectF area = Units(where);
    // Each module's side is the area's width divided by the module count, so a code of any version
    // fills the 34 mm square exactly.
    const double module = area.width() / code->width;
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(QRectF(area.x() + x * module, area.y() + y * module, module, module),
                                 Qt::black);
}

void PaintBox(QPainter& painter, const TRectMm& box)
{
    // The outline is 0.3 mm, which is 3 units.
    painter.setPen(QPen(Qt::black, 0.3 * kUnit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Units(box));
}

void PaintHeader(QPainter& painter, const TSheetPage& page, const TPageLayout& layout,
                 const TSheetTexts& texts)
{
    const QRectF header = Units(layout.Header);
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(4.2, true));
    // The header's lines are stacked at fixed offsets of 0, 6.5, 12 and 17.5 mm below its top.
    painter.drawText(QRectF(header.x(), header.y(), header.width(), 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Karta odpowiedzi – grupa %1").arg(QChar(page.Group)));
    painter.setFont(SheetFont(3.2));
    // The title is cut with an ellipsis to the header's width, measured in the same units as the
    // font.
    const QString title = painter.fontMetrics().elidedText(texts.Title, Qt::ElideRight,
                                                            int(header.width()));
    painter.drawText(QRectF(header.x(), header.y() + 65, header.width(), 45),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(QRectF(header.x(), header.y() + 120, header.width(), 45),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Imię i nazwisko: ……………………………………………"));
    painter.drawText(QRectF(header.x(), header.y() + 175, header.width(), 45),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Klasa: ………………    Strona %1 z %2    Karta nr %3")
                         .arg(page.Page).arg(page.PageCount).arg(page.Copy));
    // Only the first page has the number grid.
    if (layout.Student.empty())
        return;
    const TRectMm& first = layout.Student[0][0];
    // The grid's label sits 11 mm above the first row of boxes.
    painter.drawText(QRectF(header.x(), (first.Y - 11.0) * kUnit, 600, 45), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Numer w dzienniku"));
    const char* const rows[] = {"dziesiątki", "jedności"};
    for (size_t position = 0; position < layout.Student.size(); ++position) {
        const TRectMm& start = layout.Student[position][0];
        painter.drawText(QRectF(header.x(), start.Y * kUnit, 300, start.H * kUnit),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(rows[position]));
        for (int digit = 0; digit < 10; ++digit)
            PaintBox(painter, layout.Student[position][size_t(digit)]);
    }
    // The digits 0 to 9 are labelled once, 4.5 mm above the tens row.
    for (int digit = 0; digit < 10; ++digit) {
        const QRectF box = Units(layout.Student[0][size_t(digit)]);
        painter.drawText(QRectF(box.x(), box.y() - 45, box.width(), 40), Qt::AlignCenter,
                         QString::number(digit));
    }
}

void PaintInstructions(QPainter& painter, const TPageLayout& layout)
{
    // A width of 0 means the page is not the first.
    if (layout.Instructions.W <= 0)
        return;
    painter.setFont(SheetFont(3.0));
    painter.drawText(Units(layout.Instructions), Qt::AlignLeft | Qt::TextWordWrap,
                     QStringLiteral("Zamaluj całą kratkę wybranej odpowiedzi długopisem lub ciemnym "
                                    "ołówkiem. Aby zmienić odpowiedź, zamaluj całą kratkę nowej "
                                    "odpowiedzi i otocz ją kółkiem. Nie pisz nic przy znacznikach "
                                    "w rogach ani na kodzie."));
}

} // namespace

void PaintSheetPage(QPainter& painter, const TSheetPage& page, const TSheetTexts& texts)
{
    const TPageLayout layout = LayOutPage(page);
    for (const TRectMm& mark : layout.Marks)
        painter.fillRect(Units(mark), Qt::black);
    // The code holds exactly the page being drawn, so its rows match the boxes painted below.
    PaintCode(painter, layout.Code, EncodeSheetCode(page));
    PaintHeader(painter, page, layout, texts);
    PaintInstructions(painter, layout);

    painter.setFont(SheetFont(3.0, true));
    painter.setPen(Qt::black);
    for (const std::vector<TRectMm>& heads : layout.ColumnLetters)
        for (size_t letter = 0; letter < heads.size(); ++letter)
            painter.drawText(Units(heads[letter]), Qt::AlignCenter, Letter(int(letter)));
    for (size_t row = 0; row < layout.Boxes.size(); ++row) {
        // The pen is set again for each row because PaintBox leaves its own 0.3 mm pen on the
        // painter.
        painter.setFont(SheetFont(3.2, true));
        painter.setPen(Qt::black);
        painter.drawText(Units(layout.Numbers[row]), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1.").arg(page.FirstNumber + int(row)));
        for (const TRectMm& box : layout.Boxes[row])
            PaintBox(painter, box);
    }
}

QImage RenderSheetPage(const TSheetPage& page, const TSheetTexts& texts, int dpi)
{
    const TPaperSize size = PaperSize(page.Paper);
    // Rounds the size to whole pixels: A4 at 200 dpi gives 1654 by 2339.
    QImage image(int(size.Width / 25.4 * dpi + 0.5), int(size.Height / 25.4 * dpi + 0.5),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // There are 254 tenths of a millimetre in an inch, so one unit becomes dpi/254 pixels.
        painter.scale(dpi / 254.0, dpi / 254.0);
        PaintSheetPage(painter, page, texts);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

bool PaintSheets(QPagedPaintDevice& device, const std::vector<TSheetPage>& pages, const TSheetTexts& texts)
{
    const auto pageSize = [](const TSheetPage& page) {
        return QPageSize(page.Paper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter);
    };
    // An empty list succeeds without opening a painter or touching the device.
    if (pages.empty())
        return true;
    device.setPageSize(pageSize(pages.front()));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A printer that cannot print to the edge keeps a margin: the sheet
    // moves by it, which the reading does not mind, as the marks say where
    // everything is.
    const QPointF corner = device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    // The device's logical dpi converts units to device pixels, and the translation by the
    // printable corner is applied before the scale, in the same pixels.
    const double scale = device.logicalDpiX() / 254.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The size is set before newPage, so each page can carry its own paper size.
        if (i > 0) {
            device.setPageSize(pageSize(pages[i]));
            device.newPage();
        }
        // save and restore keep the translation and scale from building up from one page to the
        // next.
        painter.save();
        painter.translate(-corner);
        painter.scale(scale, scale);
        PaintSheetPage(painter, pages[i], texts);
        painter.restore();
    }
    return true;
}

QByteArray SheetsPdf(const std::vector<TSheetPage>& pages, const TSheetTexts& texts)
{
    QByteArray bytes;
    if (pages.empty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(texts.Title);
        writer.setCreator(QStringLiteral("Testarion"));
        // At 600 dpi, PaintSheets scales by 600/254, about 2.36 device pixels per unit.
        writer.setResolution(600);
        PaintSheets(writer, pages, texts);
    }
    return bytes;
}
