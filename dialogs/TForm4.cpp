/*
 * Asks for the name of the file a new test is saved in and checks the name on every edit.
 * edt1Change adds the .test extension and tests the name with IsValidFileName and against an
 * existing file in Folder. It then shows either the red message with the grey ok picture, or the
 * working ok button. showEvent copies FileName into the edit, and img2Click stores the edited name
 * back in FileName before accepting, so FileName and Folder need their values before the dialog is
 * shown.
 */
#include "TForm4.h"

#include "DialogButtons.h"
#include "DialogLook.h"
#include "ui/AnchorLayout.h"
#include "ui/Fonts.h"
#include "ui/Memo.h"
#include "ui/PictureButton.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

// Rejects an empty name, a name starting with a dot, and any name holding one of the listed
// characters; other characters, spaces included, pass. Example: "a:b.test" fails on the colon.
bool IsValidFileName(const QString& name)
{
    static const QString kForbidden = QStringLiteral("\"*/:<>?\\|");
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (kForbidden.contains(c))
            return false;
    }
    return true;
}

TForm4::TForm4(QWidget* parent)
    : QDialog(parent)
{
    SetDialogLook(this, "Form4", QStringLiteral("Podaj nazwę pliku"), QSize(572, 126), 13, false);

    auto* layout = new AnchorLayout(QSize(572, 126), this);
    auto* lbl1 = new QLabel(QStringLiteral("Podaj nazwę pliku, w którym ma być zapisany nowy test"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    layout->addWidget(lbl1, QRect(8, 8, 0, 0));

    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setFrame(false);
    edt1->setAccessibleName(lbl1->text());
    edt1->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7f9db9; background: white; }"));
    layout->addWidget(edt1, QRect(8, 40, 553, 24));
    // Each change re-runs the check and switches which ok picture is shown.
    connect(edt1, &QLineEdit::textChanged, this, &TForm4::edt1Change);
    // Enter accepts the name as "ok" would, while the name is allowed.
    connect(edt1, &QLineEdit::returnPressed, this, [this] {
        // The visibility of img2 serves as the flag for an allowed name, so no separate result is
        // kept.
        if (img2->isVisible())
            img2Click();
    });

    jvlbl1 = new QLabel(this);
    jvlbl1->setObjectName(QStringLiteral("jvlbl1"));
    QPalette red = jvlbl1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    jvlbl1->setPalette(red);
    layout->addWidget(jvlbl1, QRect(8, 72, 320, 18));
    // Hidden until a name is refused.
    jvlbl1->hide();

    const DialogButtons buttons = AddDialogButtons(this, layout, {336, 86}, {456, 86});
    img1 = buttons.cancel;
    img2 = buttons.ok;
    connect(img2, &PictureButton::clicked, this, &TForm4::img2Click);

    // Stands in for "ok" while the name is refused; clicking it does nothing.
    imgOK_szary = new QLabel(this);
    imgOK_szary->setObjectName(QStringLiteral("imgOK_szary"));
    imgOK_szary->setPixmap(QIcon(QStringLiteral(":/buttons/ok_szary.png")).pixmap(QSize(110, 32)));
    imgOK_szary->setAccessibleName(QStringLiteral("ok"));
    // Placed exactly where img2 sits, so the two pictures swap in place.
    layout->addWidget(imgOK_szary, QRect(456, 86, 110, 32));
    imgOK_szary->hide();

    setTabOrder(edt1, img2);
    setTabOrder(img2, img1);
}

void TForm4::PutFileName(const QString& name)
{
    PutText(edt1, name);
}

void TForm4::showEvent(QShowEvent* event)
{
    PutFileName(FileName);
    edt1->setFocus();
    edt1->selectAll();
    QDialog::showEvent(event);
}

void TForm4::edt1Change()
{
    const QString name = edt1->text();
    // The extension is added before checking, so an empty name becomes ".test" and is refused for
    // its leading dot.
    bool valid = IsValidFileName(name + QStringLiteral(".test"));
    if (!valid)
        jvlbl1->setText(QStringLiteral("Nieprawidłowa nazwa pliku"));
    // The existence check runs only for a name that passed; the file is looked up in Folder as the
    // name plus .test.
    if (valid && QFileInfo::exists(QDir(Folder).filePath(name + QStringLiteral(".test")))) {
        jvlbl1->setText(QStringLiteral("Plik o takiej nazwie już istnieje"));
        valid = false;
    }
    // After each check exactly one of img2 and imgOK_szary is visible, and the message shows only
    // with the grey one.
    jvlbl1->setVisible(!valid);
    img2->setVisible(valid);
    imgOK_szary->setVisible(!valid);
}

void TForm4::img2Click()
{
    // FileName keeps the name as typed, without the extension.
    FileName = edt1->text();
    accept();
}
