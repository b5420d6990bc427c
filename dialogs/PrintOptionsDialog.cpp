/*
 * Builds the fixed-size print dialog that edits a PrintOptions value: a group count, three check
 * boxes, an answer-sheet combo box and a per-group copy count. SetOptions writes a value into the
 * widgets and Options reads one back. Two private fields keep state between signals. m_groups
 * remembers the last group count, so seGroupsChange can tell a move from one group to several.
 * m_ordersChosen records whether the shuffle boxes were already decided, by a loaded value or a
 * click, so the automatic ticking leaves such a choice alone.
 */
#include "PrintOptionsDialog.h"

#include "DialogButtons.h"
#include "DialogLook.h"
#include "ui/AnchorLayout.h"
#include "ui/Fonts.h"
#include "ui/PictureButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr QSize kClient(352, 340);
// These bound the spin boxes, so SetOptions clamps copies into 1 to 200 and groups into 1 to 6.
constexpr int kMaxSheetCopies = 200;
constexpr int kMaxGroups = 6;

} // namespace

PrintOptionsDialog::PrintOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    SetDialogLook(this, "PrintOptionsDialog", QStringLiteral("Drukuj test"), kClient, 16, true);

    auto* layout = new AnchorLayout(kClient, this);
    auto* label = new QLabel(QStringLiteral("Liczba grup:"), this);
    layout->addWidget(label, QRect(24, 20, 0, 0));
    seGroups = new QSpinBox(this);
    seGroups->setObjectName(QStringLiteral("seGroups"));
    seGroups->setRange(1, kMaxGroups);
    seGroups->setAccessibleName(label->text());
    label->setBuddy(seGroups);
    layout->addWidget(seGroups, QRect(184, 16, 57, 32));
    // Connected before any SetOptions call, so loading a value with several groups also passes
    // through seGroupsChange.
    connect(seGroups, &QSpinBox::valueChanged, this, &PrintOptionsDialog::seGroupsChange);

    const auto addCheckBox = [this, layout](const char* name, const QString& text, int top) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box, QRect(24, top, 0, 0));
        return box;
    };
    cbShuffleQuestions = addCheckBox("cbShuffleQuestions", QStringLiteral("losowa kolejność pytań"), 64);
    cbShuffleAnswers =
        addCheckBox("cbShuffleAnswers", QStringLiteral("losowa kolejność odpowiedzi"), 96);
    cbIncludeKey = addCheckBox("cbIncludeKey", QStringLiteral("dołącz klucz odpowiedzi"), 128);
    // Only clicked marks the orders as chosen. setChecked from code does not emit clicked, so the
    // ticking done in seGroupsChange and SetOptions never counts as a choice.
    connect(cbShuffleQuestions, &QCheckBox::clicked, this, &PrintOptionsDialog::cbShuffleClick);
    connect(cbShuffleAnswers, &QCheckBox::clicked, this, &PrintOptionsDialog::cbShuffleClick);

    cbAnswerSheets = new QComboBox(this);
    cbAnswerSheets->setObjectName(QStringLiteral("cbAnswerSheets"));
    cbAnswerSheets->addItems({QStringLiteral("bez kart odpowiedzi"), QStringLiteral("z kartami odpowiedzi"),
                              QStringLiteral("tylko karty odpowiedzi")});
    cbAnswerSheets->setAccessibleName(QStringLiteral("Karty odpowiedzi"));
    layout->addWidget(cbAnswerSheets, QRect(24, 164, 304, 32));
    // Named beside it as the number of groups is: a bare number after the
    // sheets' choice would not say what it counts.
    lblSheetCopies = new QLabel(QStringLiteral("Kart każdej grupy:"), this);
    lblSheetCopies->setObjectName(QStringLiteral("lblSheetCopies"));
    layout->addWidget(lblSheetCopies, QRect(24, 216, 0, 0));
    seSheetCopies = new QSpinBox(this);
    seSheetCopies->setObjectName(QStringLiteral("seSheetCopies"));
    seSheetCopies->setRange(1, kMaxSheetCopies);
    seSheetCopies->setAccessibleName(QStringLiteral("Liczba kart każdej grupy"));
    lblSheetCopies->setBuddy(seSheetCopies);
    layout->addWidget(seSheetCopies, QRect(184, 212, 64, 32));
    // Connected after the items are added, so the first item becoming current does not call the
    // slot.
    connect(cbAnswerSheets, &QComboBox::currentIndexChanged, this, &PrintOptionsDialog::cbAnswerSheetsChange);

    const DialogButtons buttons = AddDialogButtons(this, layout, {16, 292}, {226, 292});
    img1 = buttons.cancel;
    img2 = buttons.ok;
    connect(img2, &PictureButton::clicked, this, &QDialog::accept);

    setTabOrder(seGroups, cbShuffleQuestions);
    setTabOrder(cbShuffleQuestions, cbShuffleAnswers);
    setTabOrder(cbShuffleAnswers, cbIncludeKey);
    setTabOrder(cbIncludeKey, cbAnswerSheets);
    setTabOrder(cbAnswerSheets, seSheetCopies);
    setTabOrder(seSheetCopies, img2);
    setTabOrder(img2, img1);
    // Loads the defaults: one group, nothing shuffled, no sheets, and with no sheets the copies
    // count is disabled.
    SetOptions(PrintOptions());
}

PrintOptions PrintOptionsDialog::Options() const
{
    PrintOptions options;
    options.groups = seGroups->value();
    options.shuffleQuestions = cbShuffleQuestions->isChecked();
    options.shuffleAnswers = cbShuffleAnswers->isChecked();
    options.includeKey = cbIncludeKey->isChecked();
    // The combo items are listed in the enum's order, so the index converts directly: 0 None, 1
    // WithTest, 2 Only.
    options.answerSheets = PrintOptions::Sheets(cbAnswerSheets->currentIndex());
    options.sheetCopies = seSheetCopies->value();
    return options;
}

void PrintOptionsDialog::SetOptions(const PrintOptions& options)
{
    // Groups are set first. A move from one group to several may tick both shuffle boxes through
    // seGroupsChange, and the next two lines then restore the values being loaded.
    seGroups->setValue(options.groups);
    cbShuffleQuestions->setChecked(options.shuffleQuestions);
    cbShuffleAnswers->setChecked(options.shuffleAnswers);
    cbIncludeKey->setChecked(options.includeKey);
    cbAnswerSheets->setCurrentIndex(int(options.answerSheets));
    seSheetCopies->setValue(options.sheetCopies);
    // Called directly because setCurrentIndex emits nothing when the index is already the one
    // asked for.
    cbAnswerSheetsChange(cbAnswerSheets->currentIndex());
    // Orders proposed for several groups, or asked for one, were chosen.
    m_ordersChosen = options.groups > 1 || options.shuffleQuestions || options.shuffleAnswers;
}

void PrintOptionsDialog::seGroupsChange(int groups)
{
    // Only the step from exactly one group to more ticks the boxes; going from 2 to 3, or back to
    // 1, leaves them alone. Example: in a fresh dialog the teacher raises 1 to 2 without touching
    // the boxes, so both become ticked and m_groups becomes 2.
    if (groups > 1 && m_groups == 1 && !m_ordersChosen) {
        cbShuffleQuestions->setChecked(true);
        cbShuffleAnswers->setChecked(true);
    }
    m_groups = groups;
}

void PrintOptionsDialog::cbAnswerSheetsChange(int index)
{
    // Both WithTest and Only enable the copies count; only None disables it.
    const bool sheets = PrintOptions::Sheets(index) != PrintOptions::Sheets::None;
    seSheetCopies->setEnabled(sheets);
    lblSheetCopies->setEnabled(sheets);
}

void PrintOptionsDialog::cbShuffleClick()
{
    m_ordersChosen = true;
}

void PrintOptionsDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter prints, as "ok" does; the picture buttons take their own Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Other keys, Escape included, go on to QDialog's own handling.
    QDialog::keyPressEvent(event);
}
