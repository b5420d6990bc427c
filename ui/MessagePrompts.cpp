/*
 * Shows every message, error and yes/no question as a modal box under one stored title. Message()
 * and Error() share ShowBox() and differ only in the icon.
 */
#include "MessagePrompts.h"

#include <QPushButton>

MessagePrompts::MessagePrompts(QString title, QMessageBox::Icon messageIcon)
    : m_title(std::move(title))
    , m_messageIcon(messageIcon)
{
}

void MessagePrompts::Message(QWidget* parent, const QString& text)
{
    ShowBox(parent, m_messageIcon, text);
}

void MessagePrompts::Error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, text);
}

bool MessagePrompts::Confirm(QWidget* parent, const QString& text)
{
    // Created with no standard buttons, so that the Polish captions are the only choices.
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Escape or closing the box counts as "Nie", so anything but "Tak" returns false.
    return box.clickedButton() == yes;
}

void MessagePrompts::ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const
{
    QMessageBox box(icon, m_title, text, QMessageBox::Ok, parent);
    box.exec();
}
