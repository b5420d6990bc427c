// The lab settings of a test, edited from the summary page and kept in
// "<test> – ustawienia.ini" beside it (see model/LabSettings.h).
#pragma once

#include <QString>

class QWidget;

// The settings file of the test at `testPath`.
QString LabSettingsPath(const QString& testPath);
// Reads the test's settings, asks for new ones and writes them back,
// replacing the file safely; what else the file holds is kept. A file that
// cannot be read is not written over.
void EditLabSettings(QWidget* parent, const QString& testPath);
