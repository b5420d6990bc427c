/*
 * Gives a dialog the shared look: object name, title, a fixed client size, the design font, and a
 * white window with text in TextColor().
 */
#include "DialogLook.h"

#include "ui/Fonts.h"

#include <QDialog>

void SetDialogLook(QDialog* dialog, const char* objectName, const QString& title, QSize client,
                   int fontPixels, bool bold)
{
    dialog->setObjectName(QLatin1String(objectName));
    dialog->setWindowTitle(title);
    dialog->setFixedSize(client);
    dialog->setFont(DesignFont(fontPixels, bold));
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, TextColor());
    dialog->setPalette(palette);
    // Autofill makes the dialog actually paint the white window colour behind its children.
    dialog->setAutoFillBackground(true);
}
