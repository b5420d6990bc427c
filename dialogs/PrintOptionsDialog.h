// The dialog "drukuj test" asks first: how many groups of the class get a
// sheet of their own, whether the questions and answers come in a random
// order (each group's its own; one group gets a single shuffled version),
// whether a key page per group follows the sheets, and whether answer sheets
// to be read from scans come with them.
#pragma once

#include "PrintOptions.h"

#include <QDialog>

class PictureButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class PrintOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrintOptionsDialog(QWidget* parent = nullptr);

    PrintOptions Options() const;
    void SetOptions(const PrintOptions& options);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Groups are told apart by their orders: going from one group to
    // several ticks both, unless the teacher has chosen them already.
    void seGroupsChange(int groups);
    void cbShuffleClick();
    // The copies count only when sheets are printed.
    void cbAnswerSheetsChange(int index);

    QSpinBox* seGroups = nullptr;
    QCheckBox* cbShuffleQuestions = nullptr;
    QCheckBox* cbShuffleAnswers = nullptr;
    QCheckBox* cbIncludeKey = nullptr;
    QComboBox* cbAnswerSheets = nullptr;
    QLabel* lblSheetCopies = nullptr;
    QSpinBox* seSheetCopies = nullptr;
    PictureButton* img1 = nullptr;
    PictureButton* img2 = nullptr;
    int m_groups = 1;
    bool m_ordersChosen = false;
};
