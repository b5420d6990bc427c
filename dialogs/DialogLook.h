// The look every small dialog of the program shares: a fixed client size,
// white behind navy text in the design font, and its name and title.
#pragma once

#include <QSize>
#include <QString>

class QDialog;

void SetDialogLook(QDialog* dialog, const char* objectName, const QString& title, QSize client,
                   int fontPixels, bool bold);
