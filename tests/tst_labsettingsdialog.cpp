// "Ustawienia testu na komputerze": the dialog by keyboard, and the link on
// the summary page that reads the settings file beside the test, asks, and
// writes it back safely.
#include "MainWindow.h"
#include "TestSupport.h"

#include "app/TForm1.h"
#include "app/TestFiles.h"
#include "dialogs/LabSettingsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <QtTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(TLabSettings)
Q_DECLARE_METATYPE(std::optional<TLabSettings>)

namespace {

TLabSettings Settings(bool shuffle, int limit, bool showKey)
{
    TLabSettings settings;
    settings.Shuffle = shuffle;
    settings.TimeLimitMinutes = limit;
    settings.ShowKey = showKey;
    return settings;
}

} // namespace

class tst_LabSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void dialogByKeyboard_data();
    void dialogByKeyboard();
    void summaryLinkKeepsTheFileBesideTheTest_data();
    void summaryLinkKeepsTheFileBesideTheTest();
};

void tst_LabSettingsDialog::dialogByKeyboard_data()
{
    QTest::addColumn<TLabSettings>("proposed");
    QTest::addColumn<QString>("limit");  // typed over the limit
    QTest::addColumn<TLabSettings>("chosen");

    QTest::newRow("defaults, everything switched on")
        << TLabSettings() << "25" << Settings(true, 25, true);
    QTest::newRow("everything switched off") << Settings(true, 40, true) << "0" << TLabSettings();
}

void tst_LabSettingsDialog::dialogByKeyboard()
{
    QFETCH(TLabSettings, proposed);
    QFETCH(QString, limit);
    QFETCH(TLabSettings, chosen);
    LabSettingsDialog dialog;
    dialog.SetSettings(proposed);
    QVERIFY(dialog.Settings() == proposed);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* shuffle = dialog.findChild<QCheckBox*>(QStringLiteral("cbShuffle"));
    auto* timeLimit = dialog.findChild<QSpinBox*>(QStringLiteral("seTimeLimit"));
    QVERIFY(shuffle && timeLimit);
    QCOMPARE(timeLimit->text(), proposed.TimeLimitMinutes ? QStringLiteral("%1 min").arg(proposed.TimeLimitMinutes)
                                                           : QStringLiteral("bez limitu"));
    shuffle->setFocus();
    QTest::keyClick(shuffle, Qt::Key_Space);
    QTest::keyClick(shuffle, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), timeLimit);
    QTest::keyClick(timeLimit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(timeLimit, limit);
    QTest::keyClick(timeLimit, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbShowKey"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.Settings() == chosen);
}

void tst_LabSettingsDialog::summaryLinkKeepsTheFileBesideTheTest_data()
{
    QTest::addColumn<QByteArray>("before");  // "folder": a folder in its place
    QTest::addColumn<std::optional<TLabSettings>>("answer");
    QTest::addColumn<TLabSettings>("proposed");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("messages");

    const QByteArray written = "[Testarion]\r\nlosowa_kolejnosc=tak\r\nlimit_czasu_minut=30\r\n"
                               "pokazuj_poprawne_odpowiedzi=nie\r\n";
    QTest::newRow("no file yet") << QByteArray() << std::optional(Settings(true, 30, false))
                                 << TLabSettings() << written << 0 << 0;
    QTest::newRow("cancelled: nothing written") << QByteArray() << std::optional<TLabSettings>()
                                                << TLabSettings() << QByteArray() << 0 << 0;
    QTest::newRow("what else the file holds stays")
        << QByteArray("; 3b\nlimit_czasu_minut=10\npokazuj_poprawne_odpowiedzi=tak\nsala=12\n")
        << std::optional(Settings(true, 30, false)) << Settings(false, 10, true)
        << QByteArray("; 3b\r\nlimit_czasu_minut=30\r\npokazuj_poprawne_odpowiedzi=nie\r\nsala=12\r\n"
                      "losowa_kolejnosc=tak\r\n")
        << 0 << 0;
    QTest::newRow("values not understood are named")
        << QByteArray("limit_czasu_minut=dużo\n") << std::optional(Settings(true, 30, false))
        << TLabSettings() << QByteArray("limit_czasu_minut=30\r\nlosowa_kolejnosc=tak\r\n"
                                        "pokazuj_poprawne_odpowiedzi=nie\r\n")
        << 0 << 1;
    QTest::newRow("a folder in its place is left alone")
        << QByteArray("folder") << std::optional(Settings(true, 30, false)) << TLabSettings()
        << QByteArray() << 1 << 0;
}

void tst_LabSettingsDialog::summaryLinkKeepsTheFileBesideTheTest()
{
    QFETCH(QByteArray, before);
    QFETCH(std::optional<TLabSettings>, answer);
    QFETCH(TLabSettings, proposed);
    QFETCH(QByteArray, after);
    QFETCH(int, errors);
    QFETCH(int, messages);
    MainWindow window;
    const QString testPath = window.dir.filePath(QStringLiteral("Geografia.test"));
    WriteTestFile(*NewTestWithDefaults(), testPath);
    const QString settingsPath = window.dir.filePath(QStringLiteral("Geografia – ustawienia.ini"));
    const bool folder = before == "folder";
    if (folder)
        QVERIFY(QDir(window.dir.path()).mkdir(QStringLiteral("Geografia – ustawienia.ini")));
    else if (!before.isEmpty())
        WriteBytes(settingsPath, before);
    window.prompts.openAnswers << testPath;
    window.click("img1");
    QCOMPARE(window.form->PageIndex(), int(TForm1::SummaryPage));

    window.prompts.labSettingsAnswers << answer;
    window.click("btnLabSettings");
    QCOMPARE(window.prompts.errors.size(), errors);
    QCOMPARE(window.prompts.messages.size(), messages);
    if (errors == 0) {
        QCOMPARE(window.prompts.labSettingsProposed.size(), 1);
        QVERIFY(window.prompts.labSettingsProposed[0] == proposed);
    }
    if (folder)
        QVERIFY(QFileInfo(settingsPath).isDir());
    else if (after.isEmpty() && before.isEmpty())
        QVERIFY(!QFile::exists(settingsPath));
    else
        QCOMPARE(ReadBytes(settingsPath), after);
    // Nothing but the settings file is left beside the test.
    QCOMPARE(QDir(window.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
             (after.isEmpty() && before.isEmpty()) ? 1 : 2);
}

QTEST_MAIN(tst_LabSettingsDialog)
#include "tst_labsettingsdialog.moc"
