// Draws Testarion's button pictures (normal and hover, at single and double
// resolution), the application icon, and the resources.qrc that lists them.
// The captions are part of the pictures, so a changed caption means running
// this again: QT_QPA_PLATFORM=offscreen gen_buttons [resources folder]
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// The colours of one button state: the body's gradient runs from top to bottom, border is the
// one-pixel outline, and caption colours the text.
struct ButtonColours {
    QColor top;
    QColor bottom;
    QColor border;
    QColor caption;
};

// The look picks the colour sets in writeButtons; Grey has no hover set, and no hover picture is
// drawn for it.
enum class Look { Blue, Orange, Grey };

// Each look has a normal set and a darker hover set; both keep the white caption.
const ButtonColours blue{QColor(0x4a, 0x90, 0xd9), QColor(0x3a, 0x7c, 0xc4),
                         QColor(0x2f, 0x6a, 0xab), Qt::white};
const ButtonColours blueHover{QColor(0x2a, 0x5f, 0xa3), QColor(0x1f, 0x4e, 0x8c),
                              QColor(0x17, 0x3d, 0x70), Qt::white};
const ButtonColours orange{QColor(0xf5, 0x9a, 0x3b), QColor(0xe8, 0x7e, 0x1c),
                           QColor(0xc8, 0x68, 0x10), Qt::white};
const ButtonColours orangeHover{QColor(0xd9, 0x70, 0x12), QColor(0xbd, 0x5b, 0x08),
                                QColor(0x9a, 0x48, 0x04), Qt::white};
// Grey's caption is off-white rather than white, and drawButton gives it a fainter shadow.
const ButtonColours grey{QColor(0xb9, 0xbf, 0xc6), QColor(0xa6, 0xad, 0xb5),
                         QColor(0x93, 0x9a, 0xa3), QColor(0xf7, 0xf7, 0xf7)};

// One picture to draw: key becomes the stem of buttons/<key>.png and its variants. Width and
// height are logical pixels, multiplied by the scale in drawButton.
struct Button {
    const char* key;      // file name stem
    const char* caption;  // UTF-8
    int width;
    int height;
    Look look;
};

// Sizes are the layout's: the pages place these pictures at fixed positions.
const Button buttons[] = {
    {"otworz_test", "Otwórz test", 356, 72, Look::Blue},
    {"utworz_nowy_test", "Utwórz nowy test", 356, 72, Look::Blue},
    {"otworz_folder", "Otwórz folder z testami", 356, 45, Look::Blue},
    {"wstecz", "wstecz", 110, 32, Look::Blue},
    {"dalej", "dalej", 110, 32, Look::Blue},
    {"zamknij_test", "zamknij test", 163, 32, Look::Orange},
    {"drukuj_test", "drukuj test", 149, 32, Look::Blue},
    {"edytuj_test", "edytuj test", 149, 32, Look::Blue},
    {"uruchom_test", "uruchom test", 149, 32, Look::Blue},
    {"eksportuj", "eksportuj", 149, 32, Look::Blue},
    {"sprawdz_karty", "sprawdź karty\nodpowiedzi", 149, 44, Look::Blue},
    {"wyniki", "wyniki", 149, 32, Look::Blue},
    {"zapisz_do_pliku", "zapisz do pliku", 149, 32, Look::Blue},
    {"drukuj", "drukuj", 149, 32, Look::Blue},
    {"dodaj_pytanie", "dodaj pytanie", 183, 32, Look::Blue},
    {"usun_pytanie", "usuń pytanie", 183, 32, Look::Blue},
    {"importuj_pytania", "importuj pytania", 183, 32, Look::Blue},
    {"wylosuj", "wylosuj", 110, 32, Look::Blue},
    {"anuluj", "anuluj", 110, 32, Look::Blue},
    {"importuj", "importuj", 110, 32, Look::Blue},
    {"ok", "ok", 110, 32, Look::Blue},
    // Stands in for "ok" while the typed name is refused; it is never hovered.
    {"ok_szary", "ok", 110, 32, Look::Grey},
    // The test runner's.
    {"rozpocznij", "Rozpocznij", 220, 45, Look::Blue},
    {"poprzednie", "poprzednie", 149, 32, Look::Blue},
    {"nastepne", "następne", 149, 32, Look::Blue},
    {"zakoncz_test", "zakończ test", 149, 32, Look::Orange},
    {"zakoncz", "Zakończ", 149, 32, Look::Blue},
    {"zapisz_wyniki_jako", "Zapisz wyniki jako…", 200, 32, Look::Blue},
};

// writeIcons gives 256 the plain name icons/testarion.png and the others a size suffix, such as
// icons/testarion-48.png.
const int iconSizes[] = {256, 128, 48};

// Big buttons get wider padding, a larger starting font and rounder corners. "otworz_folder"
// (356×45) counts as big; "sprawdz_karty" (149×44) does not.
bool isBig(const Button& button)
{
    return button.height >= 45;
}

// A caption too wide for its button is shrunk rather than clipped.
QFont captionFont(const QString& family, const Button& button, const QString& caption)
{
    QFont font(family);
    font.setBold(true);
    const qreal padding = isBig(button) ? 24 : 10;
    // Sizes are tried downward from 22 (big) or 15 (small), stopping at the first where the widest
    // line fits the width less the padding on both sides. A small 149-pixel button leaves 149 − 20
    // = 129 pixels. If nothing fits, the loop ends with 9 pixels set and the caption is drawn at
    // that size anyway.
    for (int pixels = isBig(button) ? 22 : 15; pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        // A caption of two lines fits when its longer line does.
        qreal widest = 0;
        for (const QString& line : caption.split(QLatin1Char('\n')))
            widest = qMax(widest, QFontMetricsF(font).horizontalAdvance(line));
        if (widest <= button.width - 2 * padding)
            break;
    }
    return font;
}

QImage drawButton(const Button& button, const ButtonColours& colours,
                  const QString& family, int scale)
{
    // The image is scale times the logical size, and the device pixel ratio lets all painting
    // below use logical coordinates. The same drawing thus yields both the 1× and the @2x picture.
    QImage image(button.width * scale, button.height * scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Half a pixel in, so that the 1-pixel border falls on whole pixels.
    const QRectF body = QRectF(0, 0, button.width, button.height).adjusted(0.5, 0.5, -0.5, -0.5);
    // The same radius is passed for x and y, so corners are circular; big buttons round twice as
    // much.
    const qreal radius = isBig(button) ? 16 : 8;
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, colours.top);
    fill.setColorAt(1, colours.bottom);
    // The sheen is painted over the gradient and the border over both, so the outline stays
    // visible on top.
    painter.fillPath(outline, fill);

    // A faint sheen on the upper half gives the flat colour some depth.
    QLinearGradient sheen(body.topLeft(), QPointF(body.left(), body.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(outline, sheen);

    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    const QString caption = QString::fromUtf8(button.caption);
    painter.setFont(captionFont(family, button, caption));
    // A soft shadow under the caption keeps white text legible on the lighter blue.
    painter.setPen(QColor(0, 0, 0, button.look == Look::Grey ? 40 : 70));
    // The shadow is the caption shifted one pixel down in the shadow colour, drawn first so the
    // real caption covers all but its lower edge.
    painter.drawText(QRectF(body).translated(0, 1), Qt::AlignCenter, caption);
    painter.setPen(colours.caption);
    painter.drawText(body, Qt::AlignCenter, caption);
    return image;
}

// A sheet of paper with three answer boxes, the middle one ticked, drawn on a
// 256-unit grid and scaled to the requested size.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing);
    // Everything below is drawn in 256-unit coordinates. At 48 pixels the factor is 0.1875, so the
    // 6-unit border becomes about 1.1 pixels.
    painter.scale(size / 256.0, size / 256.0);

    const QColor border(0x2f, 0x6a, 0xab);
    const QColor accent(0x4a, 0x90, 0xd9);
    const QColor pale(0xa6, 0xca, 0xf0);  // the main window's background
    const QColor tickColour(0xe8, 0x7e, 0x1c);  // the orange of "zamknij test"

    // The outline starts after the rounded top-left corner. It cuts the top-right corner
    // diagonally by fold, and rounds the other three corners with quadratic curves 14 units in.
    const QRectF sheet(40, 14, 176, 228);
    const qreal fold = 46;
    QPainterPath paper;
    paper.moveTo(sheet.left() + 14, sheet.top());
    paper.lineTo(sheet.right() - fold, sheet.top());
    paper.lineTo(sheet.right(), sheet.top() + fold);
    paper.lineTo(sheet.right(), sheet.bottom() - 14);
    paper.quadTo(sheet.bottomRight(), QPointF(sheet.right() - 14, sheet.bottom()));
    paper.lineTo(sheet.left() + 14, sheet.bottom());
    paper.quadTo(sheet.bottomLeft(), QPointF(sheet.left(), sheet.bottom() - 14));
    paper.lineTo(sheet.left(), sheet.top() + 14);
    paper.quadTo(sheet.topLeft(), QPointF(sheet.left() + 14, sheet.top()));
    paper.closeSubpath();

    // The paper is drawn first as a translucent copy offset by (5, 7) for a drop shadow, then
    // filled white, then stroked.
    painter.fillPath(paper.translated(5, 7), QColor(0, 0, 0, 45));
    painter.fillPath(paper, Qt::white);
    painter.setPen(QPen(border, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(paper);

    // The turned-down flap fills the cut corner. It is filled pale and stroked with the border pen
    // still set at 764.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold - 8);
    corner.quadTo(sheet.right() - fold, sheet.top() + fold, sheet.right() - fold + 8, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    painter.setBrush(pale);
    painter.drawPath(corner);

    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // A pale-free accent bar near the top serves as the sheet's heading.
    painter.drawRoundedRect(QRectF(62, 36, 92, 16), 8, 8);

    // Each row has an outlined white box and a pale bar beside it, 10 units lower, centring the
    // bar on the box.
    const qreal rows[] = {82, 134, 186};
    for (qreal top : rows) {
        painter.setPen(QPen(border, 6));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(62, top, 32, 32), 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pale);
        painter.drawRoundedRect(QRectF(110, top + 10, 82, 13), 6.5, 6.5);
    }

    // The tick spills out of its box, as a hand-drawn one would; a white halo
    // keeps it apart from the box's border.
    const QPointF tick[] = {{68, 146}, {80, 162}, {110, 116}};
    painter.setBrush(Qt::NoBrush);
    // The white stroke is 19 wide and the orange one 12. Drawn on top, the orange leaves a
    // 3.5-unit white rim on each side.
    painter.setPen(QPen(Qt::white, 19, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(tick, 3);
    painter.setPen(QPen(tickColour, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(tick, 3);
    return image;
}

// A file counts as written only when the PNG was saved. That way resources.qrc lists just what
// exists; a failure reports the full path on stderr.
bool save(const QImage& image, const QDir& root, const QString& relativePath, QStringList& written)
{
    if (!image.save(root.filePath(relativePath), "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(root.filePath(relativePath)));
        return false;
    }
    written << relativePath;
    return true;
}

bool writeButtons(const QDir& root, const QString& family, QStringList& written)
{
    for (const Button& button : buttons) {
        const QString stem = QStringLiteral("buttons/") + QString::fromLatin1(button.key);
        const ButtonColours& normal = button.look == Look::Orange ? orange
                                    : button.look == Look::Grey   ? grey
                                                                  : blue;
        // Grey falls through to blueHover here, but the check at 824 never draws a hover picture
        // for a Grey button.
        const ButtonColours& hover = button.look == Look::Orange ? orangeHover : blueHover;
        for (int scale : {1, 2}) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
            if (!save(drawButton(button, normal, family, scale), root,
                      stem + suffix + ".png", written))
                return false;
            if (button.look != Look::Grey
                && !save(drawButton(button, hover, family, scale), root,
                         stem + "_hover" + suffix + ".png", written))
                return false;
        }
    }
    return true;
}

bool writeIcons(const QDir& root, QStringList& written)
{
    for (int size : iconSizes) {
        const QString name = size == 256 ? QStringLiteral("icons/testarion.png")
                                         : QStringLiteral("icons/testarion-%1.png").arg(size);
        if (!save(drawIcon(size), root, name, written))
            return false;
    }
    return true;
}

bool writeResourceList(const QDir& root, const QStringList& files)
{
    // Truncate replaces any earlier list. Text mode writes the platform's line ends.
    QFile qrc(root.filePath("resources.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(qrc.fileName()));
        return false;
    }
    QTextStream out(&qrc);
    // Files go under the "/" prefix with paths relative to root, in the order they were saved.
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n";
    for (const QString& file : files)
        out << "        <file>" << file << "</file>\n";
    out << "    </qresource>\n</RCC>\n";
    out.flush();
    // Success is judged from the file's error state after the stream is flushed, so a failed write
    // is reported as failure.
    return qrc.error() == QFile::NoError;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A QGuiApplication must exist before fonts can be loaded and text painted; the offscreen
    // platform lets it run without a display.
    QGuiApplication app(argc, argv);

    // CAPTION_FONT_FILE and RESOURCES_DIR come from the build. The captions are drawn in the
    // loaded font's family, so without that font nothing is drawn.
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(CAPTION_FONT_FILE));
    if (fontId < 0) {
        std::fprintf(stderr, "Cannot load the caption font %s (Debian: fonts-open-sans)\n",
                     CAPTION_FONT_FILE);
        return 1;
    }
    // The first family the font file registers is used; value(0) gives an empty name if it
    // registers none.
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);

    // An optional first argument replaces the built-in resources folder.
    const QDir root(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RESOURCES_DIR));
    // The subfolders are made first because saving an image does not create missing folders.
    if (!root.mkpath("buttons") || !root.mkpath("icons")) {
        std::fprintf(stderr, "Cannot create the picture folders in %s\n", qPrintable(root.path()));
        return 1;
    }

    QStringList written;
    // The resource list is written last so it holds every picture. A failure earlier skips it and
    // returns 1, though pictures already saved stay on disk.
    if (!writeButtons(root, family, written) || !writeIcons(root, written)
        || !writeResourceList(root, written))
        return 1;
    return 0;
}
