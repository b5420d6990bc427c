/*
 * Reads each given path strictly as PNG and adds its pixmap to one icon.
 */
#include "PngIcon.h"

#include <QImageReader>
#include <QPixmap>

QIcon PngIcon(const QStringList& paths)
{
    QIcon icon;
    for (const QString& path : paths) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
