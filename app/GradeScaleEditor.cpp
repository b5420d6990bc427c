/*
 * A grade-scale editor built from a preset combo whose last item is the own scale, a percent
 * checkbox, a three-column table, a problems label and add/remove buttons. Every user edit ends in
 * Check(), which validates the rows through GradeScaleProblems, shows the faults, selects the
 * matching preset and emits scaleEdited only for a faultless scale. m_filling stops that emission
 * while recheck() runs. m_recheckWhenShown holds a check back until showEvent. Table fills and
 * added rows block itemChanged so that Check runs once on complete rows.
 */
#include "GradeScaleEditor.h"

#include "model/GradeScale.h"
#include "text/Cp1250.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Column indexes of the table; kColumns is their count and sizes the table.
enum Column { kLower, kUpper, kGrade, kColumns };

// The last combo item, selected whenever FindGradePreset matches no preset; cbPresetChange ignores
// its index.
QString OwnScaleName()
{
    return QStringLiteral("własna");
}

} // namespace

GradeScaleEditor::GradeScaleEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GradeScaleEditor"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* lblPreset = new QLabel(QStringLiteral("Skala ocen:"), this);
    lblPreset->setObjectName(QStringLiteral("lblGradePreset"));
    cbPreset = new QComboBox(this);
    cbPreset->setObjectName(QStringLiteral("cbGradePreset"));
    cbPreset->setAccessibleName(QStringLiteral("Skala ocen"));
    // Presets are added in their own order, so a combo index equals an index into GradePresets(),
    // which cbPresetChange and Check both rely on.
    for (const TGradePreset& preset : GradePresets())
        cbPreset->addItem(FromCp1250(preset.Name));
    cbPreset->addItem(OwnScaleName());
    lblPreset->setBuddy(cbPreset);
    // activated fires only on a user's choice, so Check setting the current index does not lead
    // back into cbPresetChange.
    connect(cbPreset, &QComboBox::activated, this, &GradeScaleEditor::cbPresetChange);

    cbPercentage = new QCheckBox(QStringLiteral("procentowo"), this);
    cbPercentage->setObjectName(QStringLiteral("cbPercentage"));
    cbPercentage->setToolTip(QStringLiteral("Granice w procentach; bez zaznaczenia – w punktach"));
    // clicked, not toggled: setChecked in setScale and cbPresetChange emits no clicked and so
    // starts no extra Check.
    connect(cbPercentage, &QCheckBox::clicked, this, &GradeScaleEditor::cbPercentageClick);

    auto* top = new QHBoxLayout;
    top->addWidget(lblPreset);
    top->addWidget(cbPreset, 1);
    top->addWidget(cbPercentage);
    layout->addLayout(top, 0, 0, 1, 2);

    tblRanges = new QTableWidget(0, kColumns, this);
    tblRanges->setObjectName(QStringLiteral("tblGradeScale"));
    tblRanges->setAccessibleName(QStringLiteral("Przedziały skali ocen"));
    tblRanges->setHorizontalHeaderLabels({QStringLiteral("od"), QStringLiteral("do"), QStringLiteral("ocena")});
    tblRanges->horizontalHeader()->setSectionResizeMode(kGrade, QHeaderView::Stretch);
    tblRanges->setColumnWidth(kLower, 56);
    tblRanges->setColumnWidth(kUpper, 56);
    tblRanges->verticalHeader()->setDefaultSectionSize(tblRanges->fontMetrics().height() + 8);
    // Tab leaves the table instead of moving between cells, following the tab order set at the end
    // of the constructor.
    tblRanges->setTabKeyNavigation(false);
    connect(tblRanges, &QTableWidget::itemChanged, this, &GradeScaleEditor::tblRangesChange);
    layout->addWidget(tblRanges, 1, 0);

    lblProblems = new QLabel(this);
    lblProblems->setObjectName(QStringLiteral("lblGradeScaleProblems"));
    lblProblems->setAccessibleName(QStringLiteral("Błędy skali ocen"));
    lblProblems->setWordWrap(true);
    lblProblems->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProblems->setMinimumWidth(180);
    QPalette palette = lblProblems->palette();
    palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
    lblProblems->setPalette(palette);
    layout->addWidget(lblProblems, 1, 1);

    btnAddRow = new QPushButton(QStringLiteral("dodaj wiersz"), this);
    btnAddRow->setObjectName(QStringLiteral("btnAddGradeRow"));
    // Not auto-default, so that Enter in an enclosing dialog does not press these buttons.
    btnAddRow->setAutoDefault(false);
    connect(btnAddRow, &QPushButton::clicked, this, &GradeScaleEditor::btnAddRowClick);
    btnRemoveRow = new QPushButton(QStringLiteral("usuń wiersz"), this);
    btnRemoveRow->setObjectName(QStringLiteral("btnRemoveGradeRow"));
    btnRemoveRow->setToolTip(QStringLiteral("Usuwa zaznaczony wiersz"));
    btnRemoveRow->setAutoDefault(false);
    connect(btnRemoveRow, &QPushButton::clicked, this, &GradeScaleEditor::btnRemoveRowClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddRow);
    buttons->addWidget(btnRemoveRow);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 2);

    setTabOrder(cbPreset, cbPercentage);
    setTabOrder(cbPercentage, tblRanges);
    setTabOrder(tblRanges, btnAddRow);
    setTabOrder(btnAddRow, btnRemoveRow);
}

void GradeScaleEditor::setMaximumPoints(std::function<int64_t()> maximumPoints)
{
    m_maximumPoints = std::move(maximumPoints);
}

void GradeScaleEditor::setScale(const std::vector<TScoreRange>& ranges, bool percentage)
{
    // setChecked emits no clicked, so nothing is checked before the table holds the new rows.
    cbPercentage->setChecked(percentage);
    FillTable(ranges);
    recheck();
}

void GradeScaleEditor::recheck()
{
    // A hidden editor only notes the request; showEvent runs it, which saves counting the points
    // while another page is shown.
    if (!isVisible()) {
        m_recheckWhenShown = true;
        return;
    }
    m_recheckWhenShown = false;
    // With m_filling set, Check shows faults and the preset but emits nothing, since the rows were
    // not edited by the user.
    m_filling = true;
    Check();
    m_filling = false;
}

void GradeScaleEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_recheckWhenShown)
        recheck();
}

void GradeScaleEditor::FillTable(const std::vector<TScoreRange>& ranges)
{
    // Blocking itemChanged keeps Check from running on a half-filled table after each cell.
    const QSignalBlocker blocker(tblRanges);
    tblRanges->setRowCount(int(ranges.size()));
    for (int row = 0; row < int(ranges.size()); ++row) {
        const TScoreRange& range = ranges[size_t(row)];
        // Bounds are trimmed for display; the grade text is kept as it is.
        tblRanges->setItem(row, kLower, new QTableWidgetItem(FromCp1250(Trim(range.LowerBound))));
        tblRanges->setItem(row, kUpper, new QTableWidgetItem(FromCp1250(Trim(range.UpperBound))));
        tblRanges->setItem(row, kGrade, new QTableWidgetItem(FromCp1250(range.Description)));
    }
}

std::vector<TScoreRange> GradeScaleEditor::ranges() const
{
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = tblRanges->item(row, column);
        // A cell with no item reads as an empty string, so every row gives one range.
        return item ? ToCp1250(item->text()) : std::string();
    };
    std::vector<TScoreRange> rows;
    for (int row = 0; row < tblRanges->rowCount(); ++row)
        rows.push_back({cell(row, kLower), cell(row, kUpper), cell(row, kGrade)});
    return rows;
}

bool GradeScaleEditor::percentage() const
{
    return cbPercentage->isChecked();
}

QStringList GradeScaleEditor::problems() const
{
    QStringList texts;
    // Points are counted only for bounds in points; with percentages 0 is passed and
    // m_maximumPoints is never called.
    const int64_t maximumPoints = percentage() ? 0 : m_maximumPoints();
    for (const std::string& problem : GradeScaleProblems(ranges(), percentage(), maximumPoints))
        texts << FromCp1250(problem);
    return texts;
}

void GradeScaleEditor::Check()
{
    const std::vector<TScoreRange> rows = ranges();
    const QStringList faults = problems();
    lblProblems->setText(faults.join(QLatin1Char('\n')));
    // A negative result (no preset matches) selects the own scale, the last item.
    const int preset = FindGradePreset(rows, percentage());
    cbPreset->setCurrentIndex(preset >= 0 ? preset : cbPreset->count() - 1);
    // At least one row always stays, so removing is allowed only from two rows up.
    btnRemoveRow->setEnabled(tblRanges->rowCount() > 1);
    if (faults.isEmpty() && !m_filling)
        emit scaleEdited(rows, percentage());
}

void GradeScaleEditor::cbPresetChange(int index)
{
    // The own scale's index equals GradePresets().size() and falls here.
    if (index < 0 || index >= int(GradePresets().size()))
        return;  // "własna" keeps the rows as they are, to be edited
    // A preset is loaded as a percentage scale whatever the checkbox showed.
    cbPercentage->setChecked(true);
    FillTable(GradePresets()[size_t(index)].Ranges);
    Check();
}

void GradeScaleEditor::cbPercentageClick()
{
    Check();
}

void GradeScaleEditor::tblRangesChange()
{
    Check();
}

void GradeScaleEditor::btnAddRowClick()
{
    // The new band starts after the last one; its grade is the teacher's.
    const int row = tblRanges->rowCount();
    const QTableWidgetItem* lastUpper = row > 0 ? tblRanges->item(row - 1, kUpper) : nullptr;
    bool number = false;
    // Worked example: a last upper bound of "59" gives from = 60 with number true; "abc" makes
    // number false and leaves the new lower bound empty; an empty table gives from = 0 and a lower
    // bound of "0".
    const int from = lastUpper ? lastUpper->text().trimmed().toInt(&number) + 1 : 0;
    {
        const QSignalBlocker blocker(tblRanges);
        tblRanges->insertRow(row);
        tblRanges->setItem(row, kLower, new QTableWidgetItem(number || row == 0 ? QString::number(from) : QString()));
        // The new upper bound is proposed as the top of the scale: 100 in percentages, otherwise
        // the most points.
        tblRanges->setItem(row, kUpper, new QTableWidgetItem(percentage() ? QStringLiteral("100")
                                                                          : QString::number(m_maximumPoints())));
        tblRanges->setItem(row, kGrade, new QTableWidgetItem);
    }
    // The cursor is put on the grade cell, the one left empty for the teacher.
    tblRanges->setCurrentCell(row, kGrade);
    tblRanges->setFocus();
    // Checked once, after the blocker's scope ends, with the whole row in place.
    Check();
}

void GradeScaleEditor::btnRemoveRowClick()
{
    const int row = tblRanges->currentRow();
    // Without a current row (-1) nothing is removed, nor is the last remaining row.
    if (row < 0 || tblRanges->rowCount() <= 1)
        return;
    tblRanges->removeRow(row);
    Check();
}
