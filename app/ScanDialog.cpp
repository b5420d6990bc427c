/*
 * A dialog that reads scanned answer sheets for one test and appends their results to the test's
 * results file. The person collects files and folders, can choose a class list, and starts a
 * ScanJob from the scan-reading module. Each page read is either listed as unread or added to
 * m_sheets, and its doubtful rows and doubtful student number are queued as review items.
 * ScanReview, the second page of the stack, edits those items, and going back applies them to
 * m_sheets. ShowState works out the buttons and the status line from this state, and saving hands
 * m_sheets to AppendSheetResults.
 */
#include "app/ScanDialog.h"

#include "app/Prompts.h"
#include "app/Modules.h"
#include "app/ScanJob.h"
#include "model/ResultsCsv.h"
#include "scan/SheetCode.h"
#include "scan/SheetResultsFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton* AddButton(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

// A caption above a list, which names it for the keyboard (Alt and the
// underlined letter) and for a screen reader.
void AddCaption(QWidget* parent, QLayout* layout, const char* name, const QString& text, QWidget* buddy)
{
    // The label is added before its list, so it appears above it in the layout.
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(QLatin1String(name));
    caption->setBuddy(buddy);
    layout->addWidget(caption);
}

} // namespace

ScanDialog::ScanDialog(const TTest& test, const QString& testPath, QWidget* parent)
    : QDialog(parent), m_test(test), m_fingerprint(SheetFingerprint(test))
{
    setObjectName(QStringLiteral("ScanDialog"));
    setWindowTitle(QStringLiteral("Sprawdź karty odpowiedzi"));
    const QFileInfo file(testPath);
    // The results file sits in the test's folder and is named by ResultsFileName from the test
    // file's base name.
    m_resultsPath = file.dir().filePath(QString::fromStdString(ResultsFileName(file.completeBaseName().toStdString())));
    // The three prompts are kept in members, and the buttons call them only through these members.
    AskFiles = [](QWidget* owner) {
        return QFileDialog::getOpenFileNames(owner, QStringLiteral("Skany kart odpowiedzi"), QString(),
                                             QStringLiteral("Skany i zdjęcia (*.pdf *.jpg *.jpeg *.png *.tif *.tiff)"));
    };
    AskFolder = [](QWidget* owner) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("Folder ze skanami"));
    };
    AskClassList = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Lista klasy"), QString(),
                                            QStringLiteral("Lista klasy (*.txt *.csv)"));
    };

    auto* layout = new QVBoxLayout(this);
    stkPages = new QStackedWidget(this);
    stkPages->setObjectName(QStringLiteral("stkPages"));
    layout->addWidget(stkPages);

    auto* batch = new QWidget(stkPages);
    batch->setObjectName(QStringLiteral("pgBatch"));
    auto* column = new QVBoxLayout(batch);
    lstFiles = new QListWidget(batch);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setAccessibleName(QStringLiteral("Wybrane skany"));
    AddCaption(batch, column, "lblFiles",
               QStringLiteral("&Skany i zdjęcia kart odpowiedzi (PDF, JPEG, PNG, TIFF albo foldery z nimi):"),
               lstFiles);
    column->addWidget(lstFiles);
    auto* choose = new QHBoxLayout;
    connect(AddButton(batch, choose, "btnAddFiles", QStringLiteral("dodaj pliki…")), &QPushButton::clicked, this,
            [this] { AddPaths(AskFiles(this)); });
    connect(AddButton(batch, choose, "btnAddFolder", QStringLiteral("dodaj folder…")), &QPushButton::clicked, this,
            [this] {
                const QString folder = AskFolder(this);
                if (!folder.isEmpty())
                    AddPaths({folder});
            });
    connect(AddButton(batch, choose, "btnClassList", QStringLiteral("lista klasy…")), &QPushButton::clicked, this,
            [this] {
                // A cancelled prompt gives an empty name, so the file does not open and the
                // earlier class list is kept. A list that does open replaces the earlier one.
                QFile list(AskClassList(this));
                if (list.open(QIODevice::ReadOnly))
                    m_classList = ReadClassList(list.readAll().toStdString());
                ShowState();
            });
    btnRead = AddButton(batch, choose, "btnRead", QStringLiteral("sprawdź"));
    connect(btnRead, &QPushButton::clicked, this, &ScanDialog::cmdRead);
    column->addLayout(choose);
    auto* progress = new QHBoxLayout;
    prbRead = new QProgressBar(batch);
    prbRead->setObjectName(QStringLiteral("prbRead"));
    prbRead->setAccessibleName(QStringLiteral("Postęp odczytu"));
    progress->addWidget(prbRead);
    btnCancel = AddButton(batch, progress, "btnCancel", QStringLiteral("przerwij"));
    connect(btnCancel, &QPushButton::clicked, this, &ScanDialog::cmdCancel);
    column->addLayout(progress);
    lblState = new QLabel(batch);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setWordWrap(true);
    column->addWidget(lblState);
    auto* failed = new QHBoxLayout;
    lstFailed = new QListWidget(batch);
    lstFailed->setObjectName(QStringLiteral("lstFailed"));
    lstFailed->setAccessibleName(QStringLiteral("Strony nieodczytane"));
    AddCaption(batch, column, "lblFailed",
               QStringLiteral("Strony &nieodczytane (wybierz stronę, by zobaczyć jej obraz):"), lstFailed);
    connect(lstFailed, &QListWidget::currentRowChanged, this, &ScanDialog::lstFailedCurrentRowChanged);
    failed->addWidget(lstFailed, 2);
    imgFailed = new QLabel(batch);
    imgFailed->setObjectName(QStringLiteral("imgFailed"));
    imgFailed->setAccessibleName(QStringLiteral("Obraz nieodczytanej strony"));
    imgFailed->setMinimumSize(200, 260);
    imgFailed->setAlignment(Qt::AlignCenter);
    failed->addWidget(imgFailed, 1);
    column->addLayout(failed);
    auto* finish = new QHBoxLayout;
    btnReview = AddButton(batch, finish, "btnReview", QStringLiteral("przejrzyj wątpliwe"));
    connect(btnReview, &QPushButton::clicked, this, &ScanDialog::cmdReview);
    btnSave = AddButton(batch, finish, "btnSave", QStringLiteral("zapisz wyniki"));
    connect(btnSave, &QPushButton::clicked, this, &ScanDialog::cmdSave);
    connect(AddButton(batch, finish, "btnClose", QStringLiteral("zamknij")), &QPushButton::clicked, this,
            &QDialog::reject);
    column->addLayout(finish);
    stkPages->addWidget(batch);

    scrReview = new ScanReview(stkPages);
    connect(scrReview, &ScanReview::finished, this, &ScanDialog::cmdBackToBatch);
    stkPages->addWidget(scrReview);
    resize(820, 600);
    ShowState();
}

ScanDialog::~ScanDialog() = default;

void ScanDialog::AddPaths(const QStringList& paths)
{
    // A path already listed, compared as an exact string, is skipped. The list shows native
    // separators, but m_paths keeps the path as given.
    for (const QString& path : paths)
        if (!m_paths.contains(path)) {
            m_paths << path;
            lstFiles->addItem(QDir::toNativeSeparators(path));
        }
    ShowState();
}

void ScanDialog::cmdRead()
{
    const auto* reading = LoadModule<TScanReading>(kScanReadingModule, QStringLiteral("Nie można czytać skanów"), this);
    if (!reading)
        return;
    QStringList problems;
    std::vector<TScanPicture> pictures = reading->ListPictures(m_paths, problems);
    lstFailed->clear();
    m_failed.clear();
    // Each listing problem gets a null entry in m_failed, so m_failed stays aligned with the rows
    // of lstFailed; a null entry shows no image.
    for (const QString& problem : problems) {
        lstFailed->addItem(problem);
        m_failed.push_back(nullptr);
    }
    prbRead->setRange(0, int(pictures.size()));
    prbRead->setValue(0);
    // Only the page count and the failed list start over. Sheets and review items from earlier
    // runs stay in m_sheets and m_review.
    m_pagesRead = 0;
    m_job = std::make_unique<ScanJob>(*reading, std::move(pictures));
    connect(m_job.get(), &ScanJob::pageRead, this, &ScanDialog::jobPageRead);
    connect(m_job.get(), &ScanJob::finished, this, &ScanDialog::jobFinished);
    m_job->Start();
    // m_job is set before ShowState, so the buttons show that reading is under way.
    ShowState();
}

void ScanDialog::cmdCancel()
{
    // This only asks the job to stop; the end arrives through jobFinished with cancelled set.
    if (m_job)
        m_job->Cancel();
}

void ScanDialog::jobPageRead(int index, const std::shared_ptr<TScannedPage>& page)
{
    prbRead->setValue(index + 1);
    ++m_pagesRead;
    // A reason from the reading itself comes first. Only a page read without a problem goes to
    // m_sheets.Add, whose non-empty answer means the sheet was refused.
    std::string reason = page->Reason;
    if (reason.empty())
        reason = m_sheets.Add(page->Reading, m_fingerprint);
    if (!reason.empty()) {
        lstFailed->addItem(QStringLiteral("%1, strona %2: %3")
                               .arg(QFileInfo(page->Picture.File).fileName())
                               .arg(page->Picture.Page)
                               .arg(QString::fromStdString(reason)));
        // A failed page keeps its data, so choosing its row shows the page's preview.
        m_failed.push_back(page);
        return;
    }
    m_unsaved = true;
    const std::string id = SheetId(page->Reading.Code);
    // Rows without a picture get no review item. A review item holds the letters in sheet order,
    // and ToTest maps them back to the test's answers.
    for (size_t row = 0; row < page->RowPictures.size(); ++row) {
        if (page->RowPictures[row].isNull())
            continue;
        TReviewItem item;
        item.Sheet = id;
        item.TestQuestion = page->Reading.Code.Questions[row].TestQuestion;
        item.Picture = page->RowPictures[row];
        item.ToTest = page->Reading.Code.Questions[row].Answers;
        item.Letters = int(item.ToTest.size());
        item.Chosen = page->Reading.Rows[row].Decision.Marked;
        m_review.push_back(item);
    }
    // ApplyReview treats an item whose TestQuestion is below 0 as a student number, and this item
    // leaves TestQuestion unset.
    if (page->Reading.Code.Page == 1 && page->Reading.StudentDoubtful) {
        TReviewItem item;
        item.Sheet = id;
        item.Picture = page->StudentPicture;
        item.Number = QString::fromStdString(page->Reading.Student);
        m_review.push_back(item);
    }
}

void ScanDialog::jobFinished(bool cancelled)
{
    // The job is still sending this signal: it goes once it is done.
    m_job.release()->deleteLater();
    ShowState();
    // The cancel note is added after ShowState has rewritten the label, so it is not overwritten.
    if (cancelled)
        lblState->setText(lblState->text() + QStringLiteral(" Przerwano: pozostałe strony nie zostały odczytane."));
}

void ScanDialog::lstFailedCurrentRowChanged(int row)
{
    // Out-of-range rows, -1 for no selection, and null entries clear the image. A page's preview
    // is scaled to the label's size, keeping its shape.
    const bool shown = row >= 0 && size_t(row) < m_failed.size() && m_failed[size_t(row)];
    imgFailed->setPixmap(shown ? QPixmap::fromImage(m_failed[size_t(row)]->Preview.scaled(
                                     imgFailed->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation))
                               : QPixmap());
}

void ScanDialog::cmdBackToBatch()
{
    ApplyReview();
    // The results count as unsaved after any review, even one that changed nothing.
    m_unsaved = true;
    stkPages->setCurrentIndex(0);
    ShowState();
}

void ScanDialog::reject()
{
    // Escape or closing while the review page is shown goes back to the batch page instead of
    // closing the dialog.
    if (stkPages->currentWidget() == scrReview) {
        cmdBackToBatch();
        return;
    }
    if (m_unsaved
        && !Prompts::Current().Confirm(this, QStringLiteral("Wyniki odczytanych kart nie zostały zapisane. "
                                                            "Zamknąć okno bez zapisywania?")))
        return;
    QDialog::reject();
}

void ScanDialog::cmdReview()
{
    // The review page gets a pointer to m_review, so it edits the items in place for ApplyReview
    // to read.
    scrReview->SetItems(&m_review);
    stkPages->setCurrentWidget(scrReview);
    scrReview->setFocus();
}

// The person's decisions replace the doubtful readings, mapped through the
// sheet's order back to the test's answers.
void ScanDialog::ApplyReview()
{
    // Only items marked Done are applied. An item whose sheet is no longer in m_sheets is skipped.
    for (const TReviewItem& item : m_review) {
        if (!item.Done)
            continue;
        auto found = m_sheets.Sheets().find(item.Sheet);
        if (found == m_sheets.Sheets().end())
            continue;
        TSheetAnswers& sheet = found->second;
        if (item.TestQuestion < 0) {
            sheet.Student = item.Number.toStdString();
            sheet.StudentDoubtful = false;
            continue;
        }
        // Each chosen letter indexes ToTest. Example: with ToTest {2, 0, 1} and Chosen {1}, the
        // test answer stored is 0.
        TQuestionAnswer& answer = sheet.Questions[item.TestQuestion];
        answer.TestAnswers.clear();
        for (int letter : item.Chosen)
            answer.TestAnswers.push_back(item.ToTest[size_t(letter)]);
        answer.Doubtful = false;
        answer.Confidence = 1;
    }
}

void ScanDialog::cmdSave()
{
    const TResultsWritten written = AppendSheetResults(m_test, m_sheets, m_resultsPath, m_classList);
    // An error keeps m_unsaved set, so closing still asks for confirmation. The sheets that were
    // read stay in m_sheets after saving.
    m_unsaved = !written.Error.isEmpty();
    QString text = QStringLiteral("Zapisano wyników: %1 (plik „%2”).").arg(written.Written).arg(QFileInfo(m_resultsPath).fileName());
    if (!written.Error.isEmpty())
        text += QLatin1Char(' ') + written.Error;
    if (!written.Waiting.isEmpty())
        text += QLatin1Char('\n') + written.Waiting.join(QLatin1Char('\n'));
    lblState->setText(text);
}

void ScanDialog::ShowState()
{
    // Open items are those not marked Done. While a job runs, reading, reviewing and saving are
    // disabled and only cancelling is enabled.
    const bool reading = m_job != nullptr;
    const int open = int(std::count_if(m_review.begin(), m_review.end(), [](const TReviewItem& i) { return !i.Done; }));
    btnRead->setEnabled(!reading && !m_paths.isEmpty());
    btnCancel->setEnabled(reading);
    btnReview->setEnabled(!reading && !m_review.empty());
    btnReview->setText(QStringLiteral("przejrzyj wątpliwe (%1)").arg(open));
    btnSave->setEnabled(!reading && !m_sheets.Sheets().empty());
    // The label is rewritten from scratch, so a message set earlier, such as the one from cmdSave,
    // lasts only until the next call.
    lblState->setText(QStringLiteral("Odczytane strony: %1, karty: %2, nieodczytane: %3, wątpliwe do przejrzenia: %4.%5")
                          .arg(m_pagesRead)
                          .arg(m_sheets.Sheets().size())
                          .arg(m_failed.size())
                          .arg(open)
                          .arg(m_classList.empty() ? QString() : QStringLiteral(" Lista klasy: %1 uczniów.").arg(m_classList.size())));
}
