// The review of doubtful decisions: one at a time, the row cut out of the
// scan beside the letters, chosen by mouse or keys (A–J a letter, Space no
// answer, Enter confirms and goes on, arrows move back and forth).
#pragma once

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

struct TReviewItem
{
    std::string Sheet;       // the sheet's id
    int TestQuestion = -1;   // 0-based; -1 for the student's number
    QImage Picture;
    int Letters = 0;         // boxes in the row
    std::vector<int> ToTest; // the test's answer behind each printed letter
    std::vector<int> Chosen; // printed positions taken as marked
    QString Number;          // the student's number, two digits
    bool Done = false;
};

class ScanReview : public QWidget
{
    Q_OBJECT

public:
    explicit ScanReview(QWidget* parent = nullptr);
    void SetItems(std::vector<TReviewItem>* items);

signals:
    // Every item has been confirmed.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Show(int index);
    void Choose(const std::vector<int>& letters);
    void cmdConfirm();
    void cmdMove(int step);

    std::vector<TReviewItem>* m_items = nullptr;
    int m_current = 0;
    QLabel* lblWhat;
    QLabel* imgRow;
    QLabel* lblKeys;
    std::vector<QPushButton*> btnLetters;
    QPushButton* btnNone;
    QLineEdit* edtNumber;
    QPushButton* btnConfirm;
};
