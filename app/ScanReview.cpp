#include "app/ScanReview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLetterButtons = 10;

} // namespace

ScanReview::ScanReview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScanReview"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    lblWhat = new QLabel(this);
    lblWhat->setObjectName(QStringLiteral("lblWhat"));
    layout->addWidget(lblWhat);
    imgRow = new QLabel(this);
    imgRow->setObjectName(QStringLiteral("imgRow"));
    imgRow->setAccessibleName(QStringLiteral("Wycinek skanu"));
    imgRow->setMinimumHeight(120);
    imgRow->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgRow, 1);

    auto* letters = new QHBoxLayout;
    for (int i = 0; i < kLetterButtons; ++i) {
        auto* button = new QPushButton(QString(QChar('A' + i)), this);
        button->setObjectName(QStringLiteral("btnLetter%1").arg(QChar('A' + i)));
        button->setAccessibleName(QStringLiteral("Odpowiedź %1").arg(QChar('A' + i)));
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, i] { Choose({i}); });
        letters->addWidget(button);
        btnLetters.push_back(button);
    }
    btnNone = new QPushButton(QStringLiteral("brak odpowiedzi"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    btnNone->setCheckable(true);
    connect(btnNone, &QPushButton::clicked, this, [this] { Choose({}); });
    letters->addWidget(btnNone);
    edtNumber = new QLineEdit(this);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->setAccessibleName(QStringLiteral("Numer w dzienniku"));
    edtNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtNumber));
    letters->addWidget(edtNumber);
    layout->addLayout(letters);

    auto* moves = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("← poprzednie"), this);
    previous->setObjectName(QStringLiteral("btnPrevious"));
    connect(previous, &QPushButton::clicked, this, [this] { cmdMove(-1); });
    auto* next = new QPushButton(QStringLiteral("następne →"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    connect(next, &QPushButton::clicked, this, [this] { cmdMove(1); });
    btnConfirm = new QPushButton(QStringLiteral("zatwierdź (Enter)"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    connect(btnConfirm, &QPushButton::clicked, this, &ScanReview::cmdConfirm);
    moves->addWidget(previous);
    moves->addWidget(next);
    moves->addStretch();
    moves->addWidget(btnConfirm);
    layout->addLayout(moves);
}

void ScanReview::SetItems(std::vector<TReviewItem>* items)
{
    m_items = items;
    Show(0);
}

void ScanReview::Show(int index)
{
    if (!m_items || m_items->empty())
        return;
    m_current = std::clamp(index, 0, int(m_items->size()) - 1);
    const TReviewItem& item = (*m_items)[size_t(m_current)];
    const bool number = item.TestQuestion < 0;
    lblWhat->setText(QStringLiteral("%1 z %2 – karta %3: %4%5")
                         .arg(m_current + 1)
                         .arg(m_items->size())
                         .arg(QString::fromStdString(item.Sheet))
                         .arg(number ? QStringLiteral("numer w dzienniku")
                                     : QStringLiteral("pytanie %1 testu").arg(item.TestQuestion + 1))
                         .arg(item.Done ? QStringLiteral(" (zatwierdzone)") : QString()));
    imgRow->setPixmap(QPixmap::fromImage(item.Picture.scaledToHeight(
        std::min(220, std::max(60, item.Picture.height() * 3)), Qt::SmoothTransformation)));
    for (int i = 0; i < kLetterButtons; ++i) {
        btnLetters[size_t(i)]->setVisible(!number && i < item.Letters);
        btnLetters[size_t(i)]->setChecked(std::count(item.Chosen.begin(), item.Chosen.end(), i) > 0);
    }
    btnNone->setVisible(!number);
    btnNone->setChecked(item.Chosen.empty());
    edtNumber->setVisible(number);
    edtNumber->setText(item.Number);
    if (number)
        edtNumber->setFocus();
    else
        setFocus();
}

void ScanReview::Choose(const std::vector<int>& letters)
{
    if (!m_items || m_items->empty())
        return;
    (*m_items)[size_t(m_current)].Chosen = letters;
    Show(m_current);
}

void ScanReview::cmdConfirm()
{
    if (!m_items || m_items->empty())
        return;
    TReviewItem& item = (*m_items)[size_t(m_current)];
    if (item.TestQuestion < 0) {
        if (edtNumber->text().size() != 2)
            return;
        item.Number = edtNumber->text();
    }
    item.Done = true;
    const auto open = std::find_if(m_items->begin(), m_items->end(), [](const TReviewItem& i) { return !i.Done; });
    if (open == m_items->end()) {
        Show(m_current);
        emit finished();
        return;
    }
    Show(int(open - m_items->begin()));
}

void ScanReview::cmdMove(int step)
{
    Show(m_current + step);
}

void ScanReview::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key < Qt::Key_A + kLetterButtons && m_items && !m_items->empty()
        && (*m_items)[size_t(m_current)].TestQuestion >= 0
        && key - Qt::Key_A < (*m_items)[size_t(m_current)].Letters) {
        Choose({key - Qt::Key_A});
    } else if (key == Qt::Key_Space || key == Qt::Key_Delete || key == Qt::Key_Minus) {
        Choose({});
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdConfirm();
    } else if (key == Qt::Key_Left || key == Qt::Key_PageUp) {
        cmdMove(-1);
    } else if (key == Qt::Key_Right || key == Qt::Key_PageDown) {
        cmdMove(1);
    } else {
        QWidget::keyPressEvent(event);
    }
}
