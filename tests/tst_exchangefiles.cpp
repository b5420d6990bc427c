// The "eksportuj" button with its save dialog, and Moodle XML, GIFT and
// Aiken files chosen as sources in the import dialog.
#include "MainWindow.h"
#include "TestSupport.h"

#include "app/ExchangeFiles.h"
#include "app/TForm1.h"
#include "app/TestFiles.h"
#include "model/Exchange.h"
#include "text/Cp1250.h"
#include "ui/QuestionList.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

// Drives the main window through exporting a test to Moodle XML, GIFT and Aiken files and
// importing questions from those files and from .test files. Each test gets a new MainWindow from
// init, whose tests folder is a fresh "Testy" directory, and most then call openTest to write and
// open a small test, landing on the summary page. Dialog answers are queued on m_window->prompts
// before a button is clicked, and the names, filters, messages, errors and reports that prompts
// recorded are compared afterwards. The tests named "real" call the Prompts implementations
// directly, and a callback given to WhenModalShown drives the genuine dialog once it opens.
// cleanup destroys the window so that no state carries over between tests.
class tst_ExchangeFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonSitsBesideTheOtherThree();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void proposalsFollowTheAnswerKeyRules();
    void exportListsTheQuestionsLeftOut();
    void exportOfNoQuestionWritesNothing_data();
    void exportOfNoQuestionWritesNothing();
    void cancelledExportWritesNothing();
    void failedExportShowsTheErrorAndWritesNothing();
    void importDialogOffersEveryFormat();
    void realExportDialogProposesTheNameOfEachFilter();
    void realImportDialogTellsTheFilterChosen();
    void realOpenDialogsTakeATypedNameOfNoFile_data();
    void realOpenDialogsTakeATypedNameOfNoFile();
    void importOfNoFileShowsTheErrorAndStays();
    void importFindsATestNamedWithoutItsExtension();
    void importDialogStartsWhereTheLastSourceCameFrom();
    void reportOfAnImportScrollsAndTakesTheKeyboard();
    void importReadsEachFormat_data();
    void importReadsEachFormat();
    void importedQuestionsAreFaithfulCopies();
    void previewShowsAnswersWithoutTheirMarkupPrefixes();
    void fileWithNothingUsableStaysOnTheEditor_data();
    void fileWithNothingUsableStaysOnTheEditor();
    void fileOfAnotherFormatShowsTheErrorAndStays();

private:
    // Looks a widget up by object name in the window's form; every button and panel below is
    // reached through it.
    QWidget* child(const char* name) const { return m_window->child(name); }
    QuestionList* importList() const { return m_window->child<QuestionList>("lstImport"); }
    // The import list has one column, so row alone picks an item; data() of the index is the shown
    // text and Qt::CheckStateRole its tick.
    QModelIndex importRow(int row) const { return importList()->model()->index(row, 0); }
    // Opens a test titled `title` whose questions have these scores; the
    // summary page is then in view.
    void openTest(const QString& title, const QList<QList<int>>& scores);
    // Two clicks on Next lead from the summary page to the questions editor, where the import
    // button lives; the page is checked so that later failures are not blamed on navigation.
    void enterQuestions();
    // Copies a fixture into the window's folder under a new name and returns the new path, because
    // the name and extension given to the import decide how it is read.
    QString fixtureCopy(const QString& fixture, const QString& name);

    std::unique_ptr<MainWindow> m_window;
    // Set by openTest; importFindsATestNamedWithoutItsExtension strips ".test" from it.
    QString m_testPath;
};

void tst_ExchangeFiles::init()
{
    // A new window per test, so prompts start with empty queues and records.
    m_window = std::make_unique<MainWindow>();
    // QVERIFY fails if the folder already exists, so each window's directory must start without
    // it.
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Testy")));
    // The trailing slash is needed because file paths are built by plain concatenation onto
    // TestsFolder, as openTest does.
    m_window->form->TestsFolder = m_window->dir.filePath(QStringLiteral("Testy")) + QLatin1Char('/');
}

void tst_ExchangeFiles::cleanup()
{
    m_window.reset();
}

void tst_ExchangeFiles::openTest(const QString& title, const QList<QList<int>>& scores)
{
    auto test = NewTestWithDefaults();
    test->Title = ToCp1250(title);
    // Drops the question at index 0 so that the test holds only the questions listed in scores; an
    // empty list gives the test with no questions used by exportOfNoQuestionWritesNothing.
    test->DeleteQuestion(0);
    for (const QList<int>& score : scores) {
        TQuestion* question = test->AddQuestion();
        // The text mixes Polish letters, braces and the euro sign to exercise encoding and format
        // escaping; it is numbered by QuestionCount read after AddQuestion, so each question's
        // text differs.
        question->Text = ToCp1250(QStringLiteral("Pytanie %1 – zażółć {gęślą} jaźń €").arg(test->QuestionCount));
        // Only the first three answers are scored, so every inner list must hold at least three
        // entries.
        for (int i = 0; i < 3; ++i)
            question->GetAnswer(i)->Score = score[i];
    }
    // The file name stays the same whatever the title, so the summary and export proposals come
    // from the title alone.
    m_testPath = m_window->form->TestsFolder + QStringLiteral("Próba.test");
    WriteTestFile(*test, m_testPath);
    // The queued path answers the open prompt that clicking img1 raises; the test must end up on
    // the summary page for the export button to be in reach.
    m_window->prompts.openAnswers << m_testPath;
    QTest::mouseClick(child("img1"), Qt::LeftButton);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_ExchangeFiles::enterQuestions()
{
    QTest::mouseClick(child("imgNext"), Qt::LeftButton);
    QTest::mouseClick(child("imgNext"), Qt::LeftButton);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
}

QString tst_ExchangeFiles::fixtureCopy(const QString& fixture, const QString& name)
{
    const QString path = m_window->dir.filePath(name);
    // EXCHANGE_FIXTURES is a directory path macro, joined to the fixture name with a slash.
    WriteBytes(path, ReadBytes(QStringLiteral(EXCHANGE_FIXTURES "/") + fixture));
    return path;
}

void tst_ExchangeFiles::buttonSitsBesideTheOtherThree()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    QWidget* button = child("imgEksportuj");
    QVERIFY(button->isVisible());
    QCOMPARE(button->parentWidget(), child("jvpnl6"));
    // The button shares panel jvpnl6 and the top edge of imgUruchomTest; its rectangle is compared
    // exactly.
    QCOMPARE(button->geometry(), QRect(496, 89, 149, 32));
    QCOMPARE(button->geometry().top(), child("imgUruchomTest")->geometry().top());
    // Anchored left and bottom: a wider window leaves it in its place.
    m_window->form->resize(m_window->form->size() + QSize(200, 0));
    // QTRY_VERIFY waits until the panel has really grown, since the layout follows the resize
    // through the event loop; only then is the unchanged geometry meaningful.
    QTRY_VERIFY(child("jvpnl6")->width() > 857);
    QCOMPARE(button->geometry(), QRect(496, 89, 149, 32));
}

void tst_ExchangeFiles::exportWritesTheChosenFormat_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QString>("name");
    // The filter index selects both the format checked on read-back and which entry of
    // exportProposals is compared; the proposals keep the title's diacritics and add each format's
    // extension.
    QTest::newRow("moodle xml") << 0 << TExchangeFormat::MoodleXml << "Próba ąę.xml";
    QTest::newRow("gift") << 1 << TExchangeFormat::Gift << "Próba ąę.gift";
    QTest::newRow("aiken") << 2 << TExchangeFormat::Aiken << "Próba ąę.txt";
}

void tst_ExchangeFiles::exportWritesTheChosenFormat()
{
    QFETCH(int, filter);
    QFETCH(TExchangeFormat, format);
    QFETCH(QString, name);
    openTest(QStringLiteral("Próba ąę"), {{1, 0, 0}, {0, 0, 1}});
    // The chosen target has no extension, and the file is read back from exactly that path; the
    // success message names it as "wynik".
    const QString target = m_window->dir.filePath(QStringLiteral("wynik"));
    m_window->prompts.saveAnswers << target;
    m_window->prompts.exportFilterAnswers << filter;
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);

    // The save dialog is recorded as opened on the first filter, whichever filter the queued
    // answer then picks.
    QCOMPARE(m_window->prompts.exportFilterOffered, 0);
    QCOMPARE(m_window->prompts.exportProposals.value(filter), name);
    // The save dialog starts in the tests folder; QDir comparison ignores trailing slash
    // differences.
    QCOMPARE(QDir(m_window->prompts.saveFolder), QDir(m_window->form->TestsFolder));
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(m_window->prompts.messages,
             QStringList{QStringLiteral("Wyeksportowano test do pliku „wynik”.")});
    // UTF-8, and read back it is the test's two questions.
    const QByteArray written = ReadBytes(target);
    QVERIFY(written.contains("zażółć"));
    TTest read;
    std::vector<std::string> notes;
    // Parses the written file with the same format; the notes are not checked, only text and
    // scores.
    ImportTest(written.toStdString(), format, read, notes);
    QCOMPARE(read.QuestionCount, 2);
    const TTest& test = *m_window->form->CurrentTest();
    for (int i = 0; i < 2; ++i) {
        // Compares through FromCp1250 on both sides, so questions must round-trip text and the
        // scores of their first three answers in the same order.
        QCOMPARE(FromCp1250(read.Questions[size_t(i)]->Text), FromCp1250(test.Questions[size_t(i)]->Text));
        for (int a = 0; a < 3; ++a)
            QCOMPARE(read.Questions[size_t(i)]->Answers[size_t(a)]->Score,
                     test.Questions[size_t(i)]->Answers[size_t(a)]->Score);
    }
}

void tst_ExchangeFiles::proposalsFollowTheAnswerKeyRules()
{
    // "/" and ":" in the title become "_", so "Klasa 3/4: powtórka" gives "Klasa 3_4_ powtórka";
    // the two .xml files already present push the XML proposal to " 2.xml", while GIFT and Aiken
    // keep the plain name because nothing clashes.
    openTest(QStringLiteral("Klasa 3/4: powtórka"), {{1, 0, 0}});
    WriteBytes(m_window->form->TestsFolder + QStringLiteral("Klasa 3_4_ powtórka.xml"), "x");
    WriteBytes(m_window->form->TestsFolder + QStringLiteral("Klasa 3_4_ powtórka 1.xml"), "x");
    // No save answer is queued here; only the offered filters and proposals are compared.
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.exportFilters,
             (QStringList{"Moodle XML (*.xml)", "GIFT (*.gift *.txt)", "Aiken (*.txt)"}));
    QCOMPARE(m_window->prompts.exportProposals,
             (QStringList{"Klasa 3_4_ powtórka 2.xml", "Klasa 3_4_ powtórka.gift", "Klasa 3_4_ powtórka.txt"}));
}

void tst_ExchangeFiles::exportListsTheQuestionsLeftOut()
{
    // Aiken needs exactly one correct answer: {1,0,0} and {0,1,0} pass, {1,1,0} has two, {0,0,0}
    // none and {1,1,1} three, so questions 2, 4 and 5 are left out and two "ANSWER:" lines are
    // written.
    openTest(QStringLiteral("Próba"), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}});
    const QString target = m_window->dir.filePath(QStringLiteral("aiken.txt"));
    m_window->prompts.saveAnswers << target;
    m_window->prompts.exportFilterAnswers << 2;
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.messages,
             QStringList{QStringLiteral(
                 "Pominięto pytania: 2, 4, 5 – format Aiken wymaga dokładnie jednej poprawnej odpowiedzi.")});
    QCOMPARE(ReadBytes(target).count("ANSWER:"), 2);

    // Several reasons: one line each.
    m_window->prompts.messages.clear();
    // No filter answer is queued this time, and the messages expected are those of Moodle XML, the
    // first filter: 2 and 5 have tied top scores, 4 has no scored answer.
    m_window->prompts.saveAnswers << m_window->dir.filePath(QStringLiteral("moodle.xml"));
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.messages,
             QStringList{QStringLiteral(
                 "Pominięto pytania: 2, 5 – format Moodle XML wymaga jednej najwyżej punktowanej odpowiedzi.\n"
                 "Pominięto pytanie: 4 – format Moodle XML wymaga co najmniej jednej poprawnej odpowiedzi.")});
}

void tst_ExchangeFiles::exportOfNoQuestionWritesNothing_data()
{
    QTest::addColumn<QList<QList<int>>>("scores");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("reason");
    // Both questions fail Aiken's rule, with two and with zero correct answers, so nothing is left
    // to export.
    QTest::newRow("every question left out") << QList<QList<int>>{{1, 1, 0}, {0, 0, 0}} << 2 << QStringLiteral(
        "Pominięto pytania: 1, 2 – format Aiken wymaga dokładnie jednej poprawnej odpowiedzi.");
    // An empty scores list leaves the test with no questions at all, tried with the first filter.
    QTest::newRow("no question at all") << QList<QList<int>>{} << 0 << QStringLiteral("Test nie ma pytań.");
}

void tst_ExchangeFiles::exportOfNoQuestionWritesNothing()
{
    QFETCH(QList<QList<int>>, scores);
    QFETCH(int, filter);
    QFETCH(QString, reason);
    openTest(QStringLiteral("Próba"), scores);
    // Neither a new file nor one chosen to be replaced is written.
    const QString fresh = m_window->dir.filePath(QStringLiteral("nowy.txt"));
    const QString existing = m_window->dir.filePath(QStringLiteral("stary.txt"));
    WriteBytes(existing, "stara treść");
    // Two exports with the same filter: the first to a path that does not exist, the second onto a
    // file with content; each must give the same message and no error.
    m_window->prompts.saveAnswers << fresh << existing;
    m_window->prompts.exportFilterAnswers << filter << filter;
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);

    const QString message = QStringLiteral("Nie ma czego eksportować: w tym formacie nie da się zapisać żadnego "
                                           "pytania testu. Nie utworzono pliku.\n")
                            + reason;
    QCOMPARE(m_window->prompts.messages, (QStringList{message, message}));
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(!QFileInfo::exists(fresh));
    // The existing file keeps its content, so it was not opened for writing and truncated.
    QCOMPARE(ReadBytes(existing), QByteArray("stara treść"));
}

void tst_ExchangeFiles::cancelledExportWritesNothing()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    // The tests folder already holds Próba.test; the listing is compared after the click to show
    // no file was added.
    const QStringList before = QDir(m_window->form->TestsFolder).entryList(QDir::Files);
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    // All three proposals were made, so the dialog was reached before anything was decided.
    QCOMPARE(m_window->prompts.exportProposals.size(), 3);
    QCOMPARE(QDir(m_window->form->TestsFolder).entryList(QDir::Files), before);
    QCOMPARE(m_window->prompts.messages, QStringList());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void tst_ExchangeFiles::failedExportShowsTheErrorAndWritesNothing()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    // A folder of that name is never replaced by the file ...
    const QString folder = m_window->dir.filePath(QStringLiteral("folder.xml"));
    // A directory named like an export target, made non-empty so that removing it would be seen.
    QVERIFY(QDir().mkdir(folder));
    WriteBytes(folder + QStringLiteral("/inny.txt"), "x");
    // ... and a folder that is gone cannot take it.
    m_window->prompts.saveAnswers << folder << m_window->dir.filePath(QStringLiteral("brak/test.xml"));
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QTest::mouseClick(child("imgEksportuj"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.errors.size(), 2);
    for (const QString& error : m_window->prompts.errors)
        QVERIFY2(error.startsWith(QStringLiteral("Cannot create file ")), qPrintable(error));
    QCOMPARE(ReadBytes(folder + QStringLiteral("/inny.txt")), QByteArray("x"));
    QCOMPARE(m_window->prompts.messages, QStringList());
    // After the failures the window stays on the summary page.
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::SummaryPage));
}

void tst_ExchangeFiles::importDialogOffersEveryFormat()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    // The import filters start with one covering every extension, then .test, then the three
    // exchange formats in export order.
    QCOMPARE(m_window->prompts.importFilters,
             (QStringList{"Wszystkie obsługiwane (*.test *.xml *.gift *.txt)", "Pliki z testami (*.test)",
                          "Moodle XML (*.xml)", "GIFT (*.gift *.txt)", "Aiken (*.txt)"}));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
}

void tst_ExchangeFiles::realExportDialogProposesTheNameOfEachFilter()
{
    const QString folder = m_window->dir.path();
    const QStringList filters{"Moodle XML (*.xml)", "GIFT (*.gift *.txt)", "Aiken (*.txt)"};
    QStringList shown;
    // The callback finds the file name field and type combo by the object names the widget-based
    // QFileDialog gives them; without them, as with a native dialog, it rejects.
    WhenModalShown([&shown](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!name || !types) {
            dialog->reject();  // the comparison below then fails
            return;
        }
        shown << dialog->windowTitle() << name->text();
        // Choosing the next filter proposes that format's name.
        types->setFocus();
        // Down arrow on the focused combo selects the second filter, which must replace the
        // proposed name with that filter's name, ".xml" becoming ".gift".
        QTest::keyClick(types, Qt::Key_Down);
        shown << name->text() << types->currentText();
        dialog->accept();
    });
    int filter = 0;
    // The qualified call runs Prompts's own SaveExportFileName, bypassing any override in the
    // object's class, so a genuine dialog opens; filter is an out-parameter set to the chosen
    // index.
    const QString path = m_window->prompts.Prompts::SaveExportFileName(
        m_window->form.get(), folder, filters, {"Próba.xml", "Próba.gift", "Próba.txt"}, filter);
    QCOMPARE(shown, (QStringList{"Eksportuj jako", "Próba.xml", "Próba.gift", "GIFT (*.gift *.txt)"}));
    QCOMPARE(path, QDir(folder).filePath(QStringLiteral("Próba.gift")));
    QCOMPARE(filter, 1);
}

void tst_ExchangeFiles::realImportDialogTellsTheFilterChosen()
{
    // The file must exist, since accepting an open dialog on the proposed name returns it.
    const QString path = fixtureCopy(QStringLiteral("platform-aiken.txt"), QStringLiteral("chemia.txt"));
    QStringList offered;
    WhenModalShown([&offered](QDialog* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        if (!fileDialog) {
            dialog->reject();
            return;
        }
        offered = fileDialog->nameFilters();
        // Picking the Aiken filter in the dialog must be reported back through the filter
        // out-parameter as its full text.
        fileDialog->selectNameFilter(QStringLiteral("Aiken (*.txt)"));
        dialog->accept();
    });
    QString filter;
    const QString chosen = m_window->prompts.Prompts::OpenImportFileName(
        m_window->form.get(), m_window->dir.path(), QStringLiteral("chemia.txt"), ImportFilters(), filter);
    QCOMPARE(offered, ImportFilters());
    QCOMPARE(chosen, path);
    QCOMPARE(filter, QStringLiteral("Aiken (*.txt)"));
}

void tst_ExchangeFiles::importReadsEachFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");  // empty: the first one, every supported file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("reports");
    // Texts shown in the import list for the three usable questions of the Moodle XML fixture, in
    // file order.
    const QStringList xmlItems{
        "Które organellum nazywamy centrum energetycznym komórki? Wybierz jedną odpowiedź.",
        "Pierwszy wiersz drugi wiersz", "Cena 5 € < 10 € & „cudzysłów” – łódź"};
    // Every question left out or kept with a loss is named, with the reason.
    const QString xmlMessage = QStringLiteral(
        "Z pliku „%1” można zaimportować 3 pytania. Pominięto 6 pytań. Ze stratą: 2 pytania.\n"
        "Pominięte pytania:\n"
        "Pytanie 2 („Błona”): pytanie prawda/fałsz.\n"
        "Pytanie 3 („Barwnik”): pytanie z krótką odpowiedzią.\n"
        "Pytanie 5 („Kilka poprawnych”): pytanie z kilkoma poprawnymi odpowiedziami.\n"
        "Pytanie 6 („Esej”): pytanie otwarte (esej).\n"
        "Pytanie 7 („Dopasuj”): pytanie na dopasowanie.\n"
        "Pytanie 8 („Chromosomy”): pytanie numeryczne.\n"
        "\n"
        "Pytania zaimportowane ze stratą:\n"
        "Pytanie 1 („Organellum energetyczne”): punktację częściową odpowiedzi (-33,33 %) zamieniono na 0.\n"
        "Pytanie 9 („Symbole”): znaki „α” zastąpiono przez „?”.");
    const QStringList aikenItems{"Który pierwiastek ma symbol Fe?", "Ile wynosi 2 + 2 · 2?", "Stolica Polski to:"};
    const QString aikenMessage = QStringLiteral(
        "Z pliku „chemia.txt” można zaimportować 3 pytania. Pominięto 1 pytanie.\n"
        "Pominięte pytania:\n"
        "Pytanie 3 („Pytanie bez odpowiedzi poprawnej”): poprawna odpowiedź nie należy do pytania.");
    const QStringList giftItems{"W którym roku odbył się chrzest Polski?",
                                "Która stolica była pierwsza: Gniezno czy Kraków?",
                                "Pierwszą stolicą Polski było _____ według tradycji.",
                                "Znaki specjalne: ~ = # { } \\ i €"};
    const QString giftMessage = QStringLiteral(
        "Z pliku „%1” można zaimportować 4 pytania. Pominięto 6 pytań. Ze stratą: 2 pytania.\n"
        "Pominięte pytania:\n"
        "Pytanie 3 („Grunwald”): pytanie prawda/fałsz.\n"
        "Pytanie 4 („Esej”): pytanie otwarte (esej).\n"
        "Pytanie 5 („Dopasowanie”): pytanie na dopasowanie.\n"
        "Pytanie 6 („Rok”): pytanie numeryczne.\n"
        "Pytanie 7 („Krótka”): pytanie z krótką odpowiedzią.\n"
        "Pytanie 9 („Kilka”): pytanie z kilkoma poprawnymi odpowiedziami.\n"
        "\n"
        "Pytania zaimportowane ze stratą:\n"
        "Pytanie 1 („Chrzest Polski”): punktację częściową odpowiedzi (-50 %) zamieniono na 0.\n"
        "Pytanie 2 („Stolica”): punktację częściową odpowiedzi (50 %) zamieniono na 0.");
    // A file with an extension no filter knows, such as bank.dat, is read as Moodle XML only when
    // that filter is chosen.
    QTest::newRow("moodle xml by its name") << "moodle-quiz.xml" << "bank.xml" << "" << "Komórka i tkanki"
                                            << xmlItems << QStringList{xmlMessage.arg("bank.xml")};
    QTest::newRow("moodle xml by the filter") << "moodle-quiz.xml" << "bank.dat" << "Moodle XML (*.xml)"
                                              << "Komórka i tkanki" << xmlItems << QStringList{xmlMessage.arg("bank.dat")};
    QTest::newRow("gift by its name") << "platform.gift" << "historia.gift" << "" << "Średniowiecze"
        << giftItems << QStringList{giftMessage.arg("historia.gift")};
    // Both .txt rows use the first filter, yet one expects GIFT results and the other Aiken, so
    // the reader must tell them apart by content.
    QTest::newRow("gift in a .txt file") << "platform.gift" << "historia.txt" << "" << "Średniowiecze"
        << giftItems << QStringList{giftMessage.arg("historia.txt")};
    // For Aiken rows the expected title is the file's base name.
    QTest::newRow("aiken in a .txt file") << "platform-aiken.txt" << "chemia.txt" << "" << "chemia"
                                          << aikenItems << QStringList{aikenMessage};
    QTest::newRow("aiken by the filter") << "platform-aiken.txt" << "chemia.txt" << "Aiken (*.txt)" << "chemia"
                                         << aikenItems << QStringList{aikenMessage};
    // A Windows-1250 file with nothing left out or lost gives no report at all.
    QTest::newRow("aiken without notes") << "windows-1250-aiken.txt" << "stary.txt" << "" << "stary"
                                         << QStringList{"Pytanie w Windows-1250: żółw?"} << QStringList{};
}

void tst_ExchangeFiles::importReadsEachFormat()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, reports);
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    m_window->prompts.openAnswers << fixtureCopy(fixture, name);
    // With no filter queued, the import prompt gets no filter answer, which the test treats as the
    // first, all-supported filter.
    if (!filter.isEmpty())
        m_window->prompts.importFilterAnswers << filter;
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(m_window->prompts.messages, QStringList());
    QCOMPARE(m_window->prompts.reports, reports);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::ImportPage));
    QCOMPARE(FromCp1250(m_window->form->ImportSource->Title), title);
    QStringList shown;
    for (int row = 0; row < importList()->count(); ++row) {
        shown << importRow(row).data().toString();
        // Every imported row starts unticked, so nothing is added unless chosen.
        QCOMPARE(importRow(row).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
    QCOMPARE(shown, items);
}

void tst_ExchangeFiles::importedQuestionsAreFaithfulCopies()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    m_window->prompts.openAnswers << fixtureCopy(QStringLiteral("platform.gift"), QStringLiteral("h.gift"));
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::ImportPage));
    // Ticks the second and fourth GIFT questions; after import the test holds its own question
    // plus these two, in that order.
    QVERIFY(importList()->model()->setData(importRow(1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(importList()->model()->setData(importRow(3), Qt::Checked, Qt::CheckStateRole));
    QTest::mouseClick(child("imgImportuj"), Qt::LeftButton);

    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    const TTest& test = *m_window->form->CurrentTest();
    QCOMPARE(test.QuestionCount, 3);
    // Imported answers keep the file's order, the correct one second with score 1, and the
    // question takes the program's single-choice kind and font size 0.
    const TQuestion& stolica = *test.Questions[1];
    QCOMPARE(FromCp1250(stolica.Text), QStringLiteral("Która stolica była pierwsza: Gniezno czy Kraków?"));
    QCOMPARE(stolica.Kind, std::string("Jednokrotnego wyboru"));
    QCOMPARE(stolica.FontSize, 0);
    QCOMPARE(stolica.AnswerCount, 4);
    const QStringList answers{"Kraków", "Gniezno", "Płock", "Poznań"};
    for (int a = 0; a < 4; ++a) {
        QCOMPARE(FromCp1250(stolica.Answers[size_t(a)]->Text), answers[a]);
        QCOMPARE(stolica.Answers[size_t(a)]->Score, a == 1 ? 1 : 0);
    }
    // A line break written as "\n" is a line break of the program's own.
    QCOMPARE(test.Questions[2]->Answers[1]->Text, std::string("Nie\r\nna pewno"));
}

void tst_ExchangeFiles::previewShowsAnswersWithoutTheirMarkupPrefixes()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    m_window->prompts.openAnswers << fixtureCopy(QStringLiteral("gift-prefixes.gift"), QStringLiteral("niebo.gift"));
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::ImportPage));
    // Making row 0 current with the list focused fills the preview for that question.
    importList()->setFocus();
    importList()->setCurrentRow(0);
    const QString preview = m_window->child<QTextBrowser>("txtImportPreview")->toPlainText();
    QVERIFY2(preview.contains(QStringLiteral("A) niebieskiego")), qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("B) zielonego")), qPrintable(preview));
    // Neither '[' nor '<' may appear, so no markup from the file reaches the preview.
    QVERIFY2(!preview.contains(QLatin1Char('[')) && !preview.contains(QLatin1Char('<')), qPrintable(preview));
}

void tst_ExchangeFiles::fileWithNothingUsableStaysOnTheEditor_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("report");
    // An empty fixture means the file is written inline: in GIFT, "{}" is an essay and "{T}" a
    // true/false question, neither of them single choice.
    QTest::newRow("gift essays") << QString() << "eseje.gift" << QStringLiteral(
        "W pliku „eseje.gift” nie ma pytań jednokrotnego wyboru, które można zaimportować. Pominięto 2 pytania.\n"
        "Pominięte pytania:\n"
        "Pytanie 1 („E1”): pytanie otwarte (esej).\n"
        "Pytanie 2 („E2”): pytanie prawda/fałsz.");
    QTest::newRow("moodle xml of other kinds") << "moodle-nothing-usable.xml" << "fizyka.xml" << QStringLiteral(
        "W pliku „fizyka.xml” nie ma pytań jednokrotnego wyboru, które można zaimportować. Pominięto 4 pytania.\n"
        "Pominięte pytania:\n"
        "Pytanie 1 („Prędkość światła”): pytanie prawda/fałsz.\n"
        "Pytanie 2 („Zasady dynamiki”): pytanie otwarte (esej).\n"
        "Pytanie 3 („Jednostki”): pytanie z kilkoma poprawnymi odpowiedziami.\n"
        "Pytanie 4 („Dwie pełne”): pytanie z kilkoma poprawnymi odpowiedziami.");
}

void tst_ExchangeFiles::fileWithNothingUsableStaysOnTheEditor()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, report);
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    QString path = m_window->dir.filePath(name);
    if (fixture.isEmpty())
        WriteBytes(path, "::E1:: Opisz Wisłę.{}\n\n::E2:: Prawda?{T}\n");
    else
        path = fixtureCopy(fixture, name);
    m_window->prompts.openAnswers << path;
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.reports, QStringList{report});
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    // No import source is kept, and the editor's test still has its one question.
    QVERIFY(!m_window->form->ImportSource);
    QCOMPARE(m_window->form->CurrentTest()->QuestionCount, 1);
}

void tst_ExchangeFiles::fileOfAnotherFormatShowsTheErrorAndStays()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    m_window->prompts.openAnswers << fixtureCopy(QStringLiteral("platform-aiken.txt"), QStringLiteral("a.txt"));
    // The chosen filter decides the reader even for a .txt file, so an Aiken file read as Moodle
    // XML must fail with an XML error and leave the editor as it was.
    m_window->prompts.importFilterAnswers << QStringLiteral("Moodle XML (*.xml)");
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY2(m_window->prompts.errors.first().startsWith(QStringLiteral("Plik nie jest poprawnym dokumentem XML")),
             qPrintable(m_window->prompts.errors.first()));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    QVERIFY(!m_window->form->ImportSource);
}

void tst_ExchangeFiles::realOpenDialogsTakeATypedNameOfNoFile_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("open a test") << false;
    QTest::newRow("import questions") << true;
}

void tst_ExchangeFiles::realOpenDialogsTakeATypedNameOfNoFile()
{
    // Both open dialogs take a typed name alike; what is wrong with the
    // file is told when it is read.
    QFETCH(bool, import);
    const QString folder = m_window->dir.path();
    // The callback types a name of no existing file and presses Return; the dialog must accept it.
    WhenModalShown([](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(QStringLiteral("brak.gift"));
        // A dialog that refuses the name says so in a box of its own, which
        // runs its own event loop: the box is closed from there, then the
        // dialog, so that the comparison below fails instead of hanging.
        QTimer::singleShot(0, dialog, [dialog] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && box != dialog)
                box->reject();
        });
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    QString filter;
    // Each row runs the genuine dialog through a qualified call: the import one with the import
    // filters, or the one for opening a test.
    const QString chosen = import ? m_window->prompts.Prompts::OpenImportFileName(m_window->form.get(), folder, {},
                                                                                 ImportFilters(), filter)
                                  : m_window->prompts.Prompts::OpenTestFileName(m_window->form.get(), folder, {});
    // The typed name comes back joined to the starting folder even though no such file exists.
    QCOMPARE(chosen, QDir(folder).filePath(QStringLiteral("brak.gift")));
}

void tst_ExchangeFiles::importOfNoFileShowsTheErrorAndStays()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    const QString missing = m_window->dir.filePath(QStringLiteral("brak.gift"));
    m_window->prompts.openAnswers << missing;
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.errors.size(), 1);
    // Reading the missing file gives one "Cannot open file" error and leaves the editor with no
    // import source.
    QVERIFY2(m_window->prompts.errors.first().startsWith(QStringLiteral("Cannot open file ")),
             qPrintable(m_window->prompts.errors.first()));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::QuestionsPage));
    QVERIFY(!m_window->form->ImportSource);
}

void tst_ExchangeFiles::importFindsATestNamedWithoutItsExtension()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}, {0, 1, 0}});
    enterQuestions();
    // Strips the five characters of ".test"; the import must still find Próba.test and list both
    // its questions.
    m_window->prompts.openAnswers << m_testPath.chopped(int(QStringLiteral(".test").size()));
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::ImportPage));
    QCOMPARE(importList()->count(), 2);
}

void tst_ExchangeFiles::importDialogStartsWhereTheLastSourceCameFrom()
{
    openTest(QStringLiteral("Próba"), {{1, 0, 0}});
    enterQuestions();
    QVERIFY(QDir(m_window->dir.path()).mkdir(QStringLiteral("Pobrane")));
    // The source sits in a subfolder, so the next dialog's starting folder shows where the last
    // one came from.
    m_window->prompts.openAnswers << fixtureCopy(QStringLiteral("platform-aiken.txt"), QStringLiteral("Pobrane/a.txt"));
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    // The first import dialog starts in the tests folder, since no source was read yet.
    QCOMPARE(QDir(m_window->prompts.openFolder), QDir(m_window->form->TestsFolder));
    QCOMPARE(m_window->form->PageIndex(), int(TForm1::ImportPage));
    // Leaves the import page without importing, back to the editor.
    QTest::mouseClick(child("imgAnuluj"), Qt::LeftButton);

    // Cancelled, the dialog changes nothing: the next one starts there too.
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QTest::mouseClick(child("imgImportQuestion"), Qt::LeftButton);
    QCOMPARE(QDir(m_window->prompts.openFolder), QDir(m_window->dir.filePath(QStringLiteral("Pobrane"))));
    QCOMPARE(m_window->prompts.openProposal, QStringLiteral("a.txt"));
}

void tst_ExchangeFiles::reportOfAnImportScrollsAndTakesTheKeyboard()
{
    // Forty questions left out: the list is longer than the window, and
    // every one of them is in it.
    std::string gift;
    // Forty essays, none importable, and one single-choice question, so the report lists forty
    // left-out questions.
    for (int i = 1; i <= 40; ++i)
        gift += "::E" + std::to_string(i) + ":: Opisz temat " + std::to_string(i) + ".{}\n\n";
    gift += "::Dobre:: Ile to 2+2?{=4 ~5}\n";
    TTest source;
    TImportReport report;
    ImportTest(gift, TExchangeFormat::Gift, source, report);
    // The message is built from the report and the number of questions read, with the file name
    // used in its text.
    const ImportMessage message = ImportReportMessage(report, int(source.Questions.size()), QStringLiteral("a.gift"));
    QCOMPARE(message.Details.count(QStringLiteral("pytanie otwarte (esej)")), 40);

    QString shown;
    bool scrolls = false;
    bool focusOnOk = false;
    bool reachedByTab = false;
    // The callback records the details text, whether it can scroll, and whether focus starts on a
    // button and moves to the details on Tab; it relies on Tab leaving the details again, or the
    // closing Return would go into the text.
    WhenModalShown([&](QDialog* dialog) {
        auto* details = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtDetails"));
        if (!details) {
            dialog->reject();
            return;
        }
        shown = details->toPlainText();
        scrolls = details->verticalScrollBar()->maximum() > 0;
        focusOnOk = qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reachedByTab = QApplication::focusWidget() == details;
        QTest::keyClick(details, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The qualified call shows the genuine report box rather than recording it, so the callback
    // above sees a real dialog.
    m_window->prompts.Prompts::Report(m_window->form.get(), message.Summary, message.Details);
    QCOMPARE(shown, message.Details);
    QVERIFY(scrolls);
    QVERIFY(focusOnOk);
    QVERIFY(reachedByTab);
}

QTEST_MAIN(tst_ExchangeFiles)
#include "tst_exchangefiles.moc"
