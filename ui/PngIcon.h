// Icons from the program's own PNG pictures.
#pragma once

#include <QIcon>
#include <QStringList>

// An icon of the PNG pictures at `paths` (one per size). They are read as
// PNG outright: an icon made from a file name lets Qt ask every installed
// image-format plugin whether it can read the file, loading each plugin and
// its libraries before the first window is painted.
QIcon PngIcon(const QStringList& paths);
