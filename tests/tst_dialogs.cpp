// The program's small dialogs: the draw count, what printing asks first
// (remembered while the program runs) and where a printed file went.

#include "MainWindow.h"
#include "TestSupport.h"

#include "app/PrintedVersion.h"
#include "app/Prompts.h"
#include "app/TForm1.h"
#include "dialogs/TForm2.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QtTest>

namespace {

// Renders the options as one string so that a failed QCOMPARE shows all four fields.
QString Describe(const PrintOptions& options)
{
    return QStringLiteral("%1 groups, questions %2, answers %3, key %4")
        .arg(options.groups)
        .arg(options.shuffleQuestions)
        .arg(options.shuffleAnswers)
        .arg(options.includeKey);
}

} // namespace

// Needed for PrintOptions to be used as a test data column and read with QFETCH.
Q_DECLARE_METATYPE(PrintOptions)

class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countReadsTheTypedText_data();
    void countReadsTheTypedText();
    void printPreviewOpensLargeAtFitToWidth();
    void printOptionsAskGroupsOrdersAndKey_data();
    void printOptionsAskGroupsOrdersAndKey();
    void printingToAFileSaysWhereItWent();

private:
    // Made anew in init and released in cleanup, so each test gets its own main window.
    std::unique_ptr<MainWindow> m_window;
};

void tst_Dialogs::init()
{
    m_window = std::make_unique<MainWindow>();
}

void tst_Dialogs::cleanup()
{
    m_window.reset();
}

void tst_Dialogs::countReadsTheTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withEnter");
    QTest::addColumn<int>("count");

    // The value is read from the typed text: a negative number is kept as it is, while an emptied
    // field or a lone "-" gives 0.
    QTest::newRow("number, ok") << QStringLiteral("7") << false << 7;
    QTest::newRow("number, Enter") << QStringLiteral("25") << true << 25;
    QTest::newRow("below one") << QStringLiteral("-3") << false << -3;
    QTest::newRow("emptied, ok") << QString() << false << 0;
    QTest::newRow("emptied, Enter") << QString() << true << 0;
    QTest::newRow("lone sign") << QStringLiteral("-") << false << 0;
}

void tst_Dialogs::countReadsTheTypedText()
{
    QFETCH(QString, typed);
    QFETCH(bool, withEnter);
    QFETCH(int, count);

    // The main window makes its dialog when it is first needed; this one
    // belongs to it the same way.
    TForm2 owned(m_window->form.get());
    TForm2* dialog = &owned;
    // The proposal 10 is shown selected, so the Backspace below removes it.
    dialog->SetValue(10);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* edit = dialog->findChild<QSpinBox*>(QStringLiteral("edt1"));
    QVERIFY(edit);
    // Focus may arrive only after the window is activated, so this polls until it does.
    QTRY_VERIFY(edit->hasFocus());
    // The proposal is selected: the first key replaces it, Backspace empties it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    if (withEnter)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("img2")), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    // Enter and the click must both accept, and the value must be read from the typed text.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Value(), count);
}

void tst_Dialogs::printPreviewOpensLargeAtFitToWidth()
{
    // The program's own preview, not the test's stand-in.
    Prompts real;
    QSize size;
    QString title;
    int zoomMode = -1;
    // The handler records what the preview shows and then rejects it, so that PrintPreview
    // returns.
    WhenModalShown([&](QDialog* dialog) {
        size = dialog->size();
        title = dialog->windowTitle();
        if (const auto* view = dialog->findChild<QPrintPreviewWidget*>())
            zoomMode = view->zoomMode();
        dialog->reject();
    });
    int painted = 0;
    real.PrintPreview(m_window->form.get(), QStringLiteral("Próba"), [&painted](QPrinter* printer) {
        QPainter painter(printer);
        painter.drawText(100, 100, QStringLiteral("Próba"));
        ++painted;
    });
    QCOMPARE(title, QStringLiteral("Próba"));
    // The preview must have run the painting callback at least once.
    QVERIFY(painted > 0);
    QCOMPARE(zoomMode, int(QPrintPreviewWidget::FitToWidth));
    // The preview must cover at least 80% of each available dimension, e.g. at least 1536 × 832 on
    // a 1920 × 1040 area, yet never exceed it.
    const QSize available = m_window->form->screen()->availableSize();
    QVERIFY2(size.width() >= available.width() * 0.8 && size.height() >= available.height() * 0.8,
             qPrintable(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())));
    QVERIFY(size.width() <= available.width() && size.height() <= available.height());
}

void tst_Dialogs::printOptionsAskGroupsOrdersAndKey_data()
{
    QTest::addColumn<QString>("typedGroups");
    QTest::addColumn<bool>("clickQuestions");
    QTest::addColumn<bool>("tickKey");
    QTest::addColumn<bool>("confirm");
    // "no more than six": with a maximum of 6, typing 9 leaves the count at 1. The "three groups"
    // row shows that more groups tick both orders. In "cancelled", the expected value is only used
    // for the second question, where it must still be the default.
    QTest::addColumn<PrintOptions>("chosen");

    QTest::newRow("as proposed") << QString() << false << false << true << PrintOptions{1, false, false, false};
    QTest::newRow("one group, questions shuffled")
        << QString() << true << false << true << PrintOptions{1, true, false, false};
    QTest::newRow("three groups tick both orders, keys")
        << QStringLiteral("3") << false << true << true << PrintOptions{3, true, true, true};
    QTest::newRow("an order chosen before the groups stays")
        << QStringLiteral("2") << true << false << true << PrintOptions{2, true, false, false};
    QTest::newRow("no more than six") << QStringLiteral("9") << false << false << true
                                      << PrintOptions{1, false, false, false};
    QTest::newRow("cancelled") << QStringLiteral("4") << false << true << false << PrintOptions{};
}

void tst_Dialogs::printOptionsAskGroupsOrdersAndKey()
{
    QFETCH(QString, typedGroups);
    QFETCH(bool, clickQuestions);
    QFETCH(bool, tickKey);
    QFETCH(bool, confirm);
    QFETCH(PrintOptions, chosen);

    Prompts real;
    PrintOptions proposed;
    QString title;
    const auto proposal = [&](QDialog* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("seGroups"));
        auto* questions = dialog->findChild<QCheckBox*>(QStringLiteral("cbShuffleQuestions"));
        auto* answers = dialog->findChild<QCheckBox*>(QStringLiteral("cbShuffleAnswers"));
        auto* key = dialog->findChild<QCheckBox*>(QStringLiteral("cbIncludeKey"));
        // A missing control, a disabled shuffle box or a maximum other than 6 counts as a wrong
        // dialog; it is rejected, and found stays false so the test fails.
        if (!spin || !questions || !answers || !key || !questions->isEnabled() || !answers->isEnabled()
            || spin->maximum() != 6)
            return false;
        proposed = {spin->value(), questions->isChecked(), answers->isChecked(), key->isChecked()};
        return true;
    };
    bool found = false;
    WhenModalShown([&](QDialog* dialog) {
        title = dialog->windowTitle();
        found = proposal(dialog);
        if (!found) {
            dialog->reject();
            return;
        }
        // One group may be shuffled too: the boxes work before any group is added.
        const auto click = [dialog](const char* name) {
            auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name));
            // Clicks 8 pixels from the left edge, on the check indicator rather than the label.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        };
        if (clickQuestions)
            click("cbShuffleQuestions");
        if (!typedGroups.isEmpty()) {
            auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("seGroups"));
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, typedGroups);
        }
        if (tickKey)
            click("cbIncludeKey");
        // "img2" confirms the dialog and "img1" cancels it.
        QTest::mouseClick(dialog->findChild<QWidget*>(QLatin1String(confirm ? "img2" : "img1")),
                          Qt::LeftButton);
    });
    PrintOptions options;
    const bool accepted = real.AskPrintOptions(m_window->form.get(), options);
    QCOMPARE(title, QStringLiteral("Drukuj test"));
    QVERIFY(found);
    // The first time it is asked, the dialog proposes the default options.
    QCOMPARE(Describe(proposed), Describe(PrintOptions{}));
    QCOMPARE(accepted, confirm);
    if (confirm)
        QCOMPARE(Describe(options), Describe(chosen));

    // Asked again while the program runs, it proposes what was chosen last.
    WhenModalShown([&](QDialog* dialog) {
        found = proposal(dialog);
        dialog->reject();
    });
    PrintOptions again;
    QVERIFY(!real.AskPrintOptions(m_window->form.get(), again));
    QVERIFY(found);
    QCOMPARE(Describe(proposed), Describe(confirm ? chosen : PrintOptions{}));
}

void tst_Dialogs::printingToAFileSaysWhereItWent()
{
    Prompts real;
    // The PDF goes into the main window's own directory.
    const QString pdf = QDir(m_window->dir.path()).filePath(QStringLiteral("test.pdf"));
    QString note;
    WhenModalShown([&](QDialog* dialog) {
        // What "drukuj" does once its print dialog is answered with a file.
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview) {
            dialog->reject();
            return;
        }
        // Setting the PDF output before print() writes straight to the file, so no print dialog is
        // shown.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        preview->findChild<QPrintPreviewWidget*>()->print();
        // The next modal dialog is the message box that reports the file; its handler is
        // registered before the preview closes, so it is ready when the box appears.
        WhenModalShown([&note](QDialog* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box))
                note = message->text();
            box->accept();
        });
        preview->accept();
    });
    real.PrintPreview(m_window->form.get(), QStringLiteral("Próba"), [](QPrinter* printer) {
        QPainter painter(printer);
        painter.drawText(100, 100, QStringLiteral("Próba"));
    });
    // The file must exist and hold data, and the message must name it with native separators.
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(note, QStringLiteral("Wydruk zapisano w pliku „%1”.").arg(QDir::toNativeSeparators(pdf)));
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
