// What the scan dialog asks of the module testarion_scanreading (see
// Modules.h): the pages of the chosen files, and each page read with what a
// person needs to see of it. The module holds all the reading, and with it
// OpenCV, ZXing and Poppler; the editor only holds the pages it returns.
#pragma once

#include "scan/ScanInput.h"
#include "scan/SheetReader.h"

#include <QImage>
#include <QStringList>

#include <memory>
#include <vector>

// One page as the window needs it: the reading without the straightened
// picture, and cut-outs of what a person must look at. Made and freed by
// the module (its picture types are the module's), so the editor holds it
// only through a shared_ptr the module made.
struct TScannedPage
{
    TScanPicture Picture;
    std::string Reason;  // why the page cannot be read; empty when it can
    TPageReading Reading;
    std::vector<QImage> RowPictures;  // per row: the row when doubtful, else null
    QImage StudentPicture;            // the number grid when doubtful
    QImage Preview;                   // the whole page, small, when unreadable
};

struct TScanReading
{
    // The pages of the given files and folders; what cannot be used goes to
    // `problems` with the reason, in Polish.
    std::vector<TScanPicture> (*ListPictures)(const QStringList& paths, QStringList& problems);
    // Loads and reads one page; safe on any thread.
    std::shared_ptr<TScannedPage> (*ReadPage)(const TScanPicture& picture);
};

inline const QString kScanReadingModule = QStringLiteral("testarion_scanreading");
