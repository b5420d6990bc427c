// The main window: five pages without tabs, the bottom strip of picture
// buttons, and the program state shared by every page. The handlers of each
// page live in a source file of their own under app/pages/.
#pragma once

#include "app/EditJournal.h"
#include "app/TestFiles.h"
#include "model/Baza.h"

#include <QMainWindow>

#include <memory>

class AnchorLayout;
class PictureButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextBrowser;
class QuestionList;
class QuestionListModel;
class ImportListModel;
class QScreen;
class QSplitter;
class QStackedWidget;
class TForm2;
class TestDocument;
class TForm4;

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    enum Page { StartPage = 0, SummaryPage = 1, PropertiesPage = 2, QuestionsPage = 3, ImportPage = 4 };

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Program state, one for the whole run. The open test, its file and
    // every change of it belong to the document.
    TestDocument& Document() const { return *m_document; }
    const TTest* CurrentTest() const;
    // The full path of the current test's file; empty: nothing is saved.
    QString CurrentTestPath() const;
    QString TestsFolder;      // where tests are kept (see ChooseTestsFolder), with a separator at its end
    std::unique_ptr<TTest> ImportSource;

    // The dialogs are made when first needed, not at start.
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;

    int PageIndex() const;

    // Shell and navigation (TForm1.cpp).
    void cmdNextPage();
    void cmdPrevPage();
    // Writes the current test when it holds changes its file does not,
    // asking first when the file changed on disk meanwhile or was not read
    // whole; "Nie" leaves the file as it is.
    void SaveCurrentTest();
    void cmdSaveTest();  // Ctrl+S
    void CloseTest();
    void CenterStartPage();
    void imgNextClick();
    void imgPrevClick();
    void imgExitClick();

    // Crash recovery (pages/Recovery.cpp): journals the changes of every
    // test in `journalFolder` from now on, and offers back, one by one,
    // those that sessions killed before left there.
    void OfferRecovery(const QString& journalFolder);

    // Start page (pages/StartPage.cpp).
    void cmdOpenTest();
    void cmdNewTest();
    void imgOpenFolderClick();

    // Summary page and answer key (pages/SummaryPage.cpp).
    void ts5Show();
    void FillAnswerKey();
    void SaveAnswerKey();
    void ShowQuestionCount();
    void SetTitleLabel();
    void img4Click();
    void imgEdytujTestClick();
    void imgUruchomTestClick();
    void imgDrukujTestClick();
    void imgEksportujClick();
    void imgKluczDrukujClick();
    // The results view and the question it asks to see (pages/ResultsButton.cpp).
    void imgWynikiClick();
    // Question `index` on the question page, chosen.
    void OpenQuestion(int index);

    // Properties page (pages/PropertiesPage.cpp).
    void ShowTitleAndDescription();
    // Puts a threshold into the control as the program does; with
    // `writeRanges` false the test's ranges stay as they are.
    void ShowThreshold(int percent, bool writeRanges);
    void edtTestTitleChange();
    void mmoTestDescriptionChange();
    void se1Change(int value);
    void BuildFontSizeAndGradeScale();
    void ShowFontSize();
    // The test's scale in its editor; unless `always`, only when the editor
    // shows another one.
    void ShowGradeScale(bool always);
    void seFontSizeChange(int value);
    void gradeScaleEdited(const std::vector<TScoreRange>& ranges, bool percentage);

    // Question editor (pages/QuestionsPage.cpp).
    const TQuestion* CurrentQuestion() const;
    void lstQuestionsClick();
    // The current question's answers, in the answers editor.
    void ShowAnswers();
    void HideAnswerEditor();
    // The keyboard into the question's text, a placeholder selected.
    void FocusQuestionText();
    void AppendQuestion();
    void RemoveQuestion();
    void imgAddQuestionClick();
    void imgDeleteQuestionClick();
    // Ctrl+Up / Ctrl+Down: the selected question one place up or down.
    void cmdMoveQuestion(int step);
    void cmdDuplicateQuestion();
    void mmo1Change();
    void mmo1Click();
    void mmo1KeyPress();    // Enter in the question text
    // The answers' handlers, named as the design named the controls of
    // A–C; n counts answers from 0.
    void LayoutAnswers();
    void mmoOdpChange(int n, const QString& text);
    void rb1Click(int n);
    void btnAddAnswerClick();
    void btnRemoveAnswerClick(int n);
    void mmoOdpKeyPress();  // Enter in the last answer
    void spl1Moved();

    // Import page (pages/ImportPage.cpp).
    void imgImportQuestionClick();
    void ChooseImportSource();
    void imgWylosujClick();
    void imgAnulujClick();
    void imgImportujClick();
    // Releases the source test and goes back to the question editor.
    void LeaveImportPage();
    void ShowTickedCount();
    void ShowImportPreview();

protected:
    void resizeEvent(QResizeEvent* event) override;  // FormResize
    void showEvent(QShowEvent* event) override;      // FormShow
    void closeEvent(QCloseEvent* event) override;    // FormClose

private:
    // Connects a click to a handler that runs under the top-level error handler.
    void OnClick(PictureButton* button, void (TForm1::*handler)());
    void ShowPage(int index);
    // The bottom strip as the page in sight and the state of the test want it.
    void ShowBottomStrip();
    // Shows the test the document has just taken.
    void ShowTest();
    // Hands a test read or made to the document and shows `page`.
    void OpenDocument(std::unique_ptr<TTest> test, const QString& path, const TestFileRecord& record, int page);
    // Opens the test a killed session left a journal of, with its changes
    // made again; into a copy beside the file when the file changed since.
    void Restore(const EditJournal::Orphan& orphan);
    // Shows question `row` of the list as chosen.
    void ShowQuestion(int row);
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z on every page of an open test.
    void BuildUndoKeys();
    // Keeps the minimum size, and the size, within what `screen` shows.
    void FitToScreen(QScreen* screen);
    // Writes the test before it is closed; when that fails, asks whether to
    // close without saving. True when the test may be closed.
    bool SaveOrDiscard();
    void ReportReadingError(const std::string& message);
    // Writes the current test when its file does not hold it already.
    void SaveTest(bool noteWhenUnchanged);
    // The note in the bottom strip after a write of the file at `path`.
    void NoteWritten(const QString& path);
    void NoteWriteFailed(const QString& path);
    // `pattern` with the file's name for %1 and the time for %2.
    void NoteFile(const QString& pattern, const QString& path, bool failure);

    void BuildStartPage();
    // Builds the pages of an open test, once.
    void BuildTestPages();
    void OrderBottomStrip();
    void BuildSummaryPage();
    void BuildPropertiesPage();
    void BuildQuestionsPage();
    void BuildImportPage();

    TestDocument* m_document = nullptr;
    // The page changed since the test was opened or made: the strip then
    // shows "dalej" on the summary and "zamknij test" on the properties.
    bool PageChangedSinceOpening = false;
    bool TestPagesBuilt = false;
    QStackedWidget* pcPages = nullptr;
    QWidget* ts1 = nullptr;  // start
    QWidget* ts5 = nullptr;  // summary
    QWidget* ts2 = nullptr;  // properties
    QWidget* ts3 = nullptr;  // questions
    QWidget* ts4 = nullptr;  // import
    PictureButton* imgPrev = nullptr;
    PictureButton* imgNext = nullptr;
    PictureButton* imgExit = nullptr;
    class FadingNote* lblSaveNote = nullptr;

    // Start page.
    QLabel* lblHeading = nullptr;
    PictureButton* img1 = nullptr;
    PictureButton* img2 = nullptr;
    PictureButton* imgOpenFolder = nullptr;
    QString LastOpenedFileName;  // the open dialog proposes the last chosen name
    QString LastImportFolder;    // the folder of the last import source, where the import dialog starts
    // Asks for a test file to read; empty when cancelled.
    QString AskTestFileName();
    // Asks for an import source; empty when cancelled. The filter chosen
    // goes to `filter`.
    QString AskImportFileName(QString& filter);
    // Reads an import source in its format; nullptr, after telling the
    // user, when it holds no question to import.
    std::unique_ptr<TTest> ReadImportSource(const QString& path, const QString& filter);

    // Summary page.
    QFrame* jvpnl6 = nullptr;
    QFrame* jvpnl5 = nullptr;
    QLabel* lbl2 = nullptr;  // title
    QLabel* lbl4 = nullptr;  // question count
    class StringGrid* sgKlucz = nullptr;  // answer key

    // Properties page.
    QLineEdit* edtTestTitle = nullptr;
    QPlainTextEdit* mmoTestDescription = nullptr;
    class LooseSpinBox* se1 = nullptr;  // pass threshold in percent
    QLabel* jvlbl7 = nullptr;
    class QSpinBox* seFontSize = nullptr;
    class GradeScaleEditor* gradeScale = nullptr;

    // Question editor.
    // Puts the buttons under the answers in one row or, in a narrow panel, two.
    void ArrangeQuestionButtons();
    QuestionListModel* questionModel = nullptr;
    QuestionList* lstQuestions = nullptr;
    class Splitter* spl1 = nullptr;
    class Panel* jvpnl1 = nullptr;
    Panel* jvpnl2 = nullptr;
    Panel* jvpnl3 = nullptr;  // the answers
    QLabel* jvlbl5 = nullptr;
    class ReturnKeyMemo* mmo1 = nullptr;
    class AnswersEditor* answersEditor = nullptr;
    PictureButton* imgAddQuestion = nullptr;
    PictureButton* imgDeleteQuestion = nullptr;
    PictureButton* imgImportQuestion = nullptr;

    // Import page.
    ImportListModel* importModel = nullptr;
    QuestionList* lstImport = nullptr;
    QLabel* lblTicked = nullptr;              // "Zaznaczono K z N"
    QTextBrowser* txtImportPreview = nullptr;  // the highlighted source question in full
    class ElidedLabel* jvlblImpTestTitle = nullptr;
};
