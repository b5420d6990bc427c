/*
 * Builds a fixed-size dialog that edits a TLabSettings value through two check boxes and a minutes
 * spin box placed on an AnchorLayout. SetSettings copies a value into the widgets and Settings
 * reads a new value back from them, so values pass in and out only through these two methods. The
 * constructor fills the widgets from a default-constructed TLabSettings, and the ok button or
 * Enter accepts the dialog.
 */
#include "LabSettingsDialog.h"

#include "DialogButtons.h"
#include "DialogLook.h"
#include "ui/AnchorLayout.h"
#include "ui/Fonts.h"
#include "ui/PictureButton.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr QSize kClient(520, 264);

} // namespace

LabSettingsDialog::LabSettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    SetDialogLook(this, "LabSettingsDialog", QStringLiteral("Ustawienia testu na komputerze"), kClient, 16, true);

    auto* layout = new AnchorLayout(kClient, this);
    // Every check box shares the left edge 24; only its top differs.
    const auto addCheckBox = [this, layout](const char* name, const QString& text, int top) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box, QRect(24, top, 0, 0));
        return box;
    };
    cbShuffle = addCheckBox("cbShuffle",
                            QStringLiteral("każdy uczeń ma własną kolejność pytań i odpowiedzi"), 20);

    auto* label = new QLabel(QStringLiteral("Limit czasu:"), this);
    label->setObjectName(QStringLiteral("lblTimeLimit"));
    layout->addWidget(label, QRect(24, 64, 0, 0));
    seTimeLimit = new QSpinBox(this);
    seTimeLimit->setObjectName(QStringLiteral("seTimeLimit"));
    // 0 is the lowest value and stands for no limit. SetSettings writes through setValue, so a
    // stored value above kLongestTimeLimitMinutes is clamped to that top.
    seTimeLimit->setRange(0, kLongestTimeLimitMinutes);
    // 0 reads as what it means.
    seTimeLimit->setSpecialValueText(QStringLiteral("bez limitu"));
    seTimeLimit->setSuffix(QStringLiteral(" min"));
    seTimeLimit->setAccessibleName(QStringLiteral("Limit czasu w minutach"));
    // Tying the label to the spin box links the two for focus and accessibility.
    label->setBuddy(seTimeLimit);
    layout->addWidget(seTimeLimit, QRect(184, 60, 140, 32));

    cbShowKey = addCheckBox("cbShowKey",
                            QStringLiteral("ekran wyniku pokazuje poprawne odpowiedzi"), 108);

    auto* note = new QLabel(QStringLiteral("Ustawienia są zapisywane obok testu i działają na "
                                           "każdym komputerze, na który skopiuje się folder z "
                                           "testem."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setFont(DesignFont(13, false));
    layout->addWidget(note, QRect(24, 148, 472, 48));

    // Cancel goes at the left and ok at the right. Only ok is connected here.
    const DialogButtons buttons = AddDialogButtons(this, layout, {16, 216}, {394, 216});
    img1 = buttons.cancel;
    img2 = buttons.ok;
    connect(img2, &PictureButton::clicked, this, &QDialog::accept);

    // Tab runs down through the fields, then reaches ok before cancel.
    setTabOrder(cbShuffle, seTimeLimit);
    setTabOrder(seTimeLimit, cbShowKey);
    setTabOrder(cbShowKey, img2);
    setTabOrder(img2, img1);
    // The widgets show the defaults even if SetSettings is never called.
    SetSettings(TLabSettings());
}

TLabSettings LabSettingsDialog::Settings() const
{
    TLabSettings settings;
    // Each call builds a fresh value from the widgets' current state; nothing is cached.
    settings.Shuffle = cbShuffle->isChecked();
    settings.TimeLimitMinutes = seTimeLimit->value();
    settings.ShowKey = cbShowKey->isChecked();
    return settings;
}

void LabSettingsDialog::SetSettings(const TLabSettings& settings)
{
    cbShuffle->setChecked(settings.Shuffle);
    seTimeLimit->setValue(settings.TimeLimitMinutes);
    cbShowKey->setChecked(settings.ShowKey);
}

void LabSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter saves, as "ok" does; the picture buttons take their own Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Other keys, Escape included, go on to QDialog's own handling.
    QDialog::keyPressEvent(event);
}
