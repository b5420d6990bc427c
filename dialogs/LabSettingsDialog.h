// "Ustawienia testu na komputerze": how the runner gives this test in a
// computer lab. The dialog only edits a settings value; reading and writing
// the settings file beside the test is the caller's.
#pragma once

#include "model/LabSettings.h"

#include <QDialog>

class PictureButton;
class QCheckBox;
class QSpinBox;

class LabSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LabSettingsDialog(QWidget* parent = nullptr);

    TLabSettings Settings() const;
    void SetSettings(const TLabSettings& settings);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* cbShuffle = nullptr;
    QSpinBox* seTimeLimit = nullptr;
    QCheckBox* cbShowKey = nullptr;
    PictureButton* img1 = nullptr;
    PictureButton* img2 = nullptr;
};
