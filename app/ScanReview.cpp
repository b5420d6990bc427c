/*
 * Walks a caller-owned list of review items one at a time, showing the cut-out picture, the letter
 * buttons or the number field, and a line of key help. Show redraws everything from the current
 * item, so Choose and cmdConfirm change the item first and then call Show. The list is held only
 * by pointer through SetItems and must stay alive while this widget is used; finished is emitted
 * when no item is left without Done.
 */
#include "app/ScanReview.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// At most ten letters, A to J, get a button and a key; a row with more boxes shows only these.
constexpr int kLetterButtons = 10;

// "A", "A i C", "A, B i D": printed letters as a sentence says them.
QString LettersInWords(const std::vector<int>& positions)
{
    QStringList letters;
    for (int position : positions)
        letters << QString(QChar('A' + position));
    // With positions {0, 2, 3} the letters are A, C, D; D is taken off and the rest joined, giving
    // "A, C i D". Fewer than two letters come back as one letter or an empty string.
    if (letters.size() < 2)
        return letters.join(QString());
    const QString last = letters.takeLast();
    return letters.join(QStringLiteral(", ")) + QStringLiteral(" i ") + last;
}

// What the cut-out row shows, for whoever cannot see it: which row, and
// what is taken as marked now.
QString RowDescription(const TReviewItem& item)
{
    if (item.TestQuestion < 0)
        return item.Number.isEmpty() ? QStringLiteral("Numer w dzienniku ze skanu, nieodczytany")
                                     : QStringLiteral("Numer w dzienniku ze skanu, odczytany jako %1").arg(item.Number);
    // Questions are shown counting from 1, so TestQuestion 4 reads as question 5.
    const QString row = QStringLiteral("Wiersz pytania %1 testu ze skanu").arg(item.TestQuestion + 1);
    if (item.Chosen.empty())
        return row + QStringLiteral(", bez zaznaczonej kratki");
    return row
           + (item.Chosen.size() == 1 ? QStringLiteral(", zaznaczona kratka ") : QStringLiteral(", zaznaczone kratki "))
           + LettersInWords(item.Chosen);
}

// A button of this screen leaves Enter to the screen, where it confirms, as
// the caption of "zatwierdź (Enter)" promises wherever the focus is.
QPushButton* AddButton(QWidget* parent, QBoxLayout* layout, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With autoDefault off, a focused button does not take Enter as a click, so the key reaches
    // keyPressEvent and confirms.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

ScanReview::ScanReview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScanReview"));
    setAccessibleName(QStringLiteral("Przegląd wątpliwych odpowiedzi"));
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
        const QChar letter('A' + i);
        auto* button = AddButton(this, letters, QStringLiteral("btnLetter%1").arg(letter), QString(letter));
        button->setAccessibleName(QStringLiteral("Odpowiedź %1").arg(letter));
        button->setCheckable(true);
        // A click replaces the whole choice with this one letter.
        connect(button, &QPushButton::clicked, this, [this, i] { Choose({i}); });
        btnLetters.push_back(button);
    }
    btnNone = AddButton(this, letters, QStringLiteral("btnNone"), QStringLiteral("brak odpowiedzi"));
    btnNone->setCheckable(true);
    connect(btnNone, &QPushButton::clicked, this, [this] { Choose({}); });
    edtNumber = new QLineEdit(this);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->setAccessibleName(QStringLiteral("Numer w dzienniku"));
    // The validator allows zero to two digits while typing; cmdConfirm still needs exactly two.
    edtNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtNumber));
    letters->addWidget(edtNumber);
    layout->addLayout(letters);

    lblKeys = new QLabel(this);
    lblKeys->setObjectName(QStringLiteral("lblKeys"));
    lblKeys->setWordWrap(true);
    layout->addWidget(lblKeys);

    auto* moves = new QHBoxLayout;
    connect(AddButton(this, moves, QStringLiteral("btnPrevious"), QStringLiteral("← poprzednie")),
            &QPushButton::clicked, this, [this] { cmdMove(-1); });
    connect(AddButton(this, moves, QStringLiteral("btnNext"), QStringLiteral("następne →")), &QPushButton::clicked,
            this, [this] { cmdMove(1); });
    moves->addStretch();
    btnConfirm = AddButton(this, moves, QStringLiteral("btnConfirm"), QStringLiteral("zatwierdź (Enter)"));
    connect(btnConfirm, &QPushButton::clicked, this, &ScanReview::cmdConfirm);
    layout->addLayout(moves);
}

void ScanReview::SetItems(std::vector<TReviewItem>* items)
{
    m_items = items;
    // Each new list starts at its first item; a null or empty list leaves the widgets as they
    // were.
    Show(0);
}

void ScanReview::Show(int index)
{
    if (!m_items || m_items->empty())
        return;
    // Clamping keeps moves past either end on the first or last item: cmdMove(1) on the last of
    // five stays at index 4.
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
    // The picture's height is tripled and held between 60 and 220 pixels: a 30-pixel row becomes
    // 90, a 100-pixel row 220.
    imgRow->setPixmap(QPixmap::fromImage(item.Picture.scaledToHeight(
        std::min(220, std::max(60, item.Picture.height() * 3)), Qt::SmoothTransformation)));
    imgRow->setAccessibleDescription(RowDescription(item));
    // The screen itself has the focus while the keys decide: a screen reader
    // says which row it is and what is marked as the row changes.
    setAccessibleDescription(lblWhat->text() + QStringLiteral(". ") + RowDescription(item));
    lblKeys->setText(number ? QStringLiteral("Wpisz dwie cyfry numeru. Enter – zatwierdź i dalej.")
                            : QStringLiteral("Klawisze: A–%1 – odpowiedź, spacja – brak odpowiedzi, Enter – zatwierdź "
                                             "i dalej, strzałki w lewo i w prawo – poprzednie i następne.")
                                  .arg(QChar('A' + std::max(item.Letters, 1) - 1)));
    for (int i = 0; i < kLetterButtons; ++i) {
        btnLetters[size_t(i)]->setVisible(!number && i < item.Letters);
        btnLetters[size_t(i)]->setChecked(std::count(item.Chosen.begin(), item.Chosen.end(), i) > 0);
    }
    btnNone->setVisible(!number);
    btnNone->setChecked(item.Chosen.empty());
    edtNumber->setVisible(number);
    edtNumber->setText(item.Number);
    // Digits go to the number field, while letter keys need the widget itself to hold the focus.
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
        // A number item is confirmed only with exactly two digits; with fewer, Enter does nothing
        // and the item stays open.
        if (edtNumber->text().size() != 2)
            return;
        item.Number = edtNumber->text();
    }
    item.Done = true;
    // The first open item from the start of the list is shown next, not the one after this: with
    // items 0 and 2 open, confirming 2 goes back to 0.
    const auto open = std::find_if(m_items->begin(), m_items->end(), [](const TReviewItem& i) { return !i.Done; });
    // When none is open, the current item is redrawn as confirmed and finished is emitted, again
    // on each later confirm.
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
    // A letter key counts only on a question item and only up to its boxes: with Letters 4, A–D
    // choose and E falls through to the base class.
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
