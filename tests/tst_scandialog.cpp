// "Sprawdź karty odpowiedzi" through its window: scans chosen, read with a
// progress bar, a page that cannot be read listed with its picture, a
// doubtful row decided with the keyboard, the results appended, and no
// read batch closed unsaved without a question.
#include "FakePrompts.h"
#include "SheetSimulator.h"
#include "app/ScanDialog.h"
#include "scan/SheetCode.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>

class tst_ScanDialog : public QObject
{
    Q_OBJECT

private slots:
    void readReviewAndSave();
    void cancelStopsTheBatch();
    void reviewByKeyboardAndScreenReader();
};

void tst_ScanDialog::readReviewAndSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Six questions; the correct answer of question i is i % 3.
    TTest test;
    test.Title = "Kartk\xF3wka";
    for (int i = 0; i < 6; ++i) {
        TQuestion* question = test.AddQuestion();
        for (int a = 0; a < 3; ++a)
            question->GetAnswer(a)->Score = a == i % 3 ? 1 : 0;
    }
    const QString testPath = dir.filePath(QStringLiteral("Kartkówka.test"));
    SaveTestToFile(QFile::encodeName(testPath).toStdString(), test);

    // Printed with the answers reversed: letter k is the test's answer 2 - k.
    std::vector<TSheetQuestion> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({i, {2, 1, 0}});
    const TSheetPage page = PlanSheet(SheetFingerprint(test), 'A', 1, TPaper::A4, rows).front();
    TStudentWork work;
    work.Number = "05";
    for (int i = 0; i < 6; ++i)
        if (i == 1) {
            // Two boxes: a person must decide.
            work.Marks.push_back({i, 0, TPenMark::Full});
            work.Marks.push_back({i, 2, TPenMark::Full});
        } else {
            work.Marks.push_back({i, 2 - i % 3, TPenMark::Full});
        }
    std::mt19937 random(4);
    const QString scan = dir.filePath(QStringLiteral("skan.png"));
    const QString blank = dir.filePath(QStringLiteral("pusta.png"));
    QVERIFY(cv::imwrite(QFile::encodeName(scan).toStdString(), Distorted(FilledPage(page, 150, work, random), {}, random)));
    QVERIFY(cv::imwrite(QFile::encodeName(blank).toStdString(), cv::Mat(1600, 1200, CV_8U, cv::Scalar(245))));

    ScanDialog dialog(test, testPath);
    dialog.AskFiles = [&](QWidget*) { return QStringList{blank, scan}; };
    dialog.show();
    auto* read = dialog.findChild<QPushButton*>(QStringLiteral("btnRead"));
    QVERIFY(!read->isEnabled());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAddFiles")), Qt::LeftButton);
    QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("lstFiles"))->count(), 2);
    QTest::mouseClick(read, Qt::LeftButton);
    auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("prbRead"));
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 2, 60000);
    auto* review = dialog.findChild<QPushButton*>(QStringLiteral("btnReview"));
    QTRY_VERIFY(review->isEnabled());

    auto* failed = dialog.findChild<QListWidget*>(QStringLiteral("lstFailed"));
    QCOMPARE(failed->count(), 1);
    QVERIFY(failed->item(0)->text().contains(QStringLiteral("pusta.png, strona 1: nie znaleziono znaczników")));
    failed->setCurrentRow(0);
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("imgFailed"))->pixmap().isNull());

    // Closing before the results are saved asks; "no" keeps the window.
    FakePrompts prompts;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QCOMPARE(prompts.questions.size(), 1);
    QVERIFY(dialog.isVisible());

    QCOMPARE(review->text(), QStringLiteral("przejrzyj wątpliwe (1)"));
    QTest::mouseClick(review, Qt::LeftButton);
    auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("stkPages"));
    auto* screen = dialog.findChild<ScanReview*>(QStringLiteral("ScanReview"));
    QCOMPARE(pages->currentWidget(), screen);
    // Escape leaves the review for the batch, not the window.
    QTest::keyClick(screen, Qt::Key_Escape);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(review, Qt::LeftButton);
    QCOMPARE(pages->currentWidget(), screen);
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("imgRow"))->pixmap().isNull());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnLetterA"))->isChecked());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnLetterC"))->isChecked());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("btnLetterD"))->isVisible());
    // Printed B is the test's answer B: the right one.
    QTest::keyClick(screen, Qt::Key_B);
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnLetterB"))->isChecked());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("btnLetterA"))->isChecked());
    QTest::keyClick(screen, Qt::Key_Return);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(review->text(), QStringLiteral("przejrzyj wątpliwe (0)"));

    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QFile results(dialog.ResultsPath());
    QVERIFY(results.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = results.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].contains(";nr 05;;6;6;100;;A,B,C,A,B,C;;karta;A;"), lines[1].constData());
    // Saving again adds nothing: the sheet is in the file already.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    results.seek(0);
    QCOMPARE(results.readAll().split('\n').size(), 3);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblState"))->text().contains(QStringLiteral("już jest w pliku wyników")));
    // Saved: the window closes without a question.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QCOMPARE(prompts.questions.size(), 1);
    QVERIFY(!dialog.isVisible());
}

// "przerwij" stops after the page being read; the window is usable again.
void tst_ScanDialog::cancelStopsTheBatch()
{
    QTemporaryDir dir;
    TTest test;
    test.Title = "Pusty";
    test.AddQuestion();
    const QString first = dir.filePath(QStringLiteral("skan00.png"));
    QVERIFY(cv::imwrite(QFile::encodeName(first).toStdString(), cv::Mat(1754, 1240, CV_8U, cv::Scalar(240))));
    constexpr int kPages = 30;
    for (int i = 1; i < kPages; ++i)
        QVERIFY(QFile::copy(first, dir.filePath(QStringLiteral("skan%1.png").arg(i, 2, 10, QLatin1Char('0')))));
    ScanDialog dialog(test, dir.filePath(QStringLiteral("Pusty.test")));
    dialog.AskFolder = [&](QWidget*) { return dir.path(); };
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAddFolder")), Qt::LeftButton);
    auto* read = dialog.findChild<QPushButton*>(QStringLiteral("btnRead"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    QVERIFY(!cancel->isEnabled());
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(cancel->isEnabled() && !read->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(read->isEnabled(), 60000);
    QVERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("prbRead"))->value() < kPages);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblState"))->text().contains(QStringLiteral("Przerwano")));
}

// The review as a keyboard and a screen reader meet it: keys go to
// whatever has the focus, Enter confirms even on a focused button, every
// control has a name, and the cut-out row says what is taken as marked.
void tst_ScanDialog::reviewByKeyboardAndScreenReader()
{
    QImage row(300, 40, QImage::Format_Grayscale8);
    row.fill(Qt::white);
    std::vector<TReviewItem> items(3);
    items[0] = {"K-A-1", 6, row, 3, {0, 1, 2}, {}, {}, false};
    items[1] = {"K-A-1", 8, row, 4, {3, 2, 1, 0}, {0, 2}, {}, false};
    items[2] = {"K-A-1", -1, row, 0, {}, {}, QStringLiteral("0"), false};
    // In a dialog, as in the scan window: there a focused button would take Enter for itself.
    QDialog dialog;
    auto* screen = new ScanReview(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(screen);
    QSignalSpy finished(screen, &ScanReview::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    screen->SetItems(&items);
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto description = [&] {
        return QAccessible::queryAccessibleInterface(screen->findChild<QLabel*>(QStringLiteral("imgRow")))
            ->text(QAccessible::Description);
    };

    for (QWidget* control : screen->findChildren<QWidget*>()) {
        if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus || control->objectName() == "imgRow"))
            continue;
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
    }
    QCOMPARE(description(), QStringLiteral("Wiersz pytania 7 testu ze skanu, bez zaznaczonej kratki"));
    QVERIFY(screen->findChild<QLabel*>(QStringLiteral("lblKeys"))->text().contains(QStringLiteral("A–C")));
    press(Qt::Key_B);
    QCOMPARE(items[0].Chosen, std::vector<int>{1});
    QCOMPARE(description(), QStringLiteral("Wiersz pytania 7 testu ze skanu, zaznaczona kratka B"));
    auto* letterB = screen->findChild<QPushButton*>(QStringLiteral("btnLetterB"));
    QVERIFY(QAccessible::queryAccessibleInterface(letterB)->state().checked);
    press(Qt::Key_Return);
    QVERIFY(items[0].Done);

    QCOMPARE(description(), QStringLiteral("Wiersz pytania 9 testu ze skanu, zaznaczone kratki A i C"));
    // The focused screen says the same, after which of the rows this is.
    QCOMPARE(QAccessible::queryAccessibleInterface(screen)->text(QAccessible::Description),
             QStringLiteral("2 z 3 – karta K-A-1: pytanie 9 testu. "
                            "Wiersz pytania 9 testu ze skanu, zaznaczone kratki A i C"));
    // Tab onto a letter, then Enter: the row is confirmed as it stands.
    press(Qt::Key_Tab);
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    press(Qt::Key_Return);
    QVERIFY(items[1].Done);
    QCOMPARE(items[1].Chosen, (std::vector<int>{0, 2}));

    // The number: typed into its field, which has the focus.
    QCOMPARE(description(), QStringLiteral("Numer w dzienniku ze skanu, odczytany jako 0"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtNumber"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    press(Qt::Key_Return);
    QCOMPARE(items[2].Number, QStringLiteral("07"));
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(tst_ScanDialog)
#include "tst_scandialog.moc"
