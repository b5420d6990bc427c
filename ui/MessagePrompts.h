// The boxes both programs ask and tell through: a message, an error and a
// yes/no question, under the program's own title. The editor's and the
// runner's prompts build on it, and their tests replace them whole.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class MessagePrompts
{
public:
    MessagePrompts(QString title, QMessageBox::Icon messageIcon);
    virtual ~MessagePrompts() = default;

    // A message box with the program's title, the text and "OK".
    virtual void Message(QWidget* parent, const QString& text);
    // The error box: the program's title, an error icon and "OK".
    virtual void Error(QWidget* parent, const QString& text);
    // A yes/no question, "Nie" chosen first and by Escape; true for yes.
    virtual bool Confirm(QWidget* parent, const QString& text);

protected:
    const QString& Title() const { return m_title; }

private:
    void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const;

    QString m_title;
    QMessageBox::Icon m_messageIcon;
};
