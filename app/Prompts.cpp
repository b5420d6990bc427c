#include "Prompts.h"

#include "dialogs/LabSettingsDialog.h"
#include "TestPrintout.h"
#include "dialogs/PrintOptionsDialog.h"
#include "ui/ChosenFile.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeDatabase>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QScreen>
#include <QUrl>

namespace {

Prompts* g_installed = nullptr;

// The part of the screen's width and height the print preview takes.
constexpr qreal kPreviewShare = 0.85;

QString ApplicationTitle()
{
    return QStringLiteral("Testarion");
}


// Whether the desktop names a program for files of a MIME type. Without
// xdg-mime nothing can be asked, and the desktop is given the benefit of
// the doubt.
bool DesktopHasProgramFor(const QString& type)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    return query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
           && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

Prompts::Prompts()
    : MessagePrompts(ApplicationTitle(), QMessageBox::NoIcon)
{
}

void Prompts::Report(QWidget* parent, const QString& summary, const QString& details)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgReport"));
    dialog.setWindowTitle(ApplicationTitle());
    auto* layout = new QVBoxLayout(&dialog);
    auto* lblSummary = new QLabel(summary, &dialog);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    auto* txtDetails = new QPlainTextEdit(details, &dialog);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setAccessibleName(QStringLiteral("Szczegóły"));
    txtDetails->setReadOnly(true);
    // Read-only text is still reached by Tab, so that it can be scrolled
    // and copied from the keyboard.
    txtDetails->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtDetails->setTabChangesFocus(true);
    txtDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtDetails->setVisible(!details.isEmpty());
    layout->addWidget(txtDetails);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->setObjectName(QStringLiteral("btnsReport"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    dialog.resize(560, details.isEmpty() ? 120 : 380);
    dialog.exec();
}

QString Prompts::OpenTestFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent, QStringLiteral("Otwórz"), folder,
                       QStringLiteral("Pliki z testami (*.test)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not be that of an existing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("test"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    return ChosenFile(dialog);
}

QString Prompts::SaveTextFileName(QWidget* parent, const QString& folder, const QString& fileName)
{
    QFileDialog dialog(parent, QStringLiteral("Zapisz jako"), folder,
                       QStringLiteral("Pliki tekstowe (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(fileName);
    return ChosenFile(dialog);
}

QString Prompts::OpenImportFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                   const QStringList& filters, QString& chosenFilter)
{
    QFileDialog dialog(parent, QStringLiteral("Otwórz"), folder, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // As in the open dialog of tests, a typed name need not be that of an
    // existing file: reading it then tells what is wrong.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    const QString path = ChosenFile(dialog);
    if (!path.isEmpty())
        chosenFilter = dialog.selectedNameFilter();
    return path;
}

QStringList Prompts::OpenResultsFileNames(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Dodaj pliki z wynikami"), folder,
                       QStringLiteral("Wyniki (*.csv);;Wszystkie pliki (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString Prompts::SaveExportFileName(QWidget* parent, const QString& folder, const QStringList& filters,
                                    const QStringList& fileNames, int& filterIndex)
{
    QFileDialog dialog(parent, QStringLiteral("Eksportuj jako"), folder, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Each format proposes its own name; the suffix follows the filter.
    const auto propose = [&dialog, &fileNames](int index) {
        if (index < 0 || index >= fileNames.size())
            return;
        dialog.setDefaultSuffix(QFileInfo(fileNames.at(index)).suffix());
        dialog.selectFile(fileNames.at(index));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&filters, propose](const QString& filter) { propose(int(filters.indexOf(filter))); });
    if (filterIndex >= 0 && filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(filterIndex));
    propose(filterIndex);
    const QString path = ChosenFile(dialog);
    if (!path.isEmpty())
        filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    return path;
}

bool Prompts::OpenUrl(const QUrl& url)
{
    // xdg-open starts whether or not anything can show a folder, and fails
    // later with no more than a line on the console.
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()
        && !DesktopHasProgramFor(QStringLiteral("inode/directory")))
        return false;
    return QDesktopServices::openUrl(url);
}

bool Prompts::OpenTestWithDesktop(const QString& path)
{
    // A desktop without a program for the type either fails with no more
    // than a line on the console, or hands the file, text after all, to a
    // text editor: neither lets anyone take the test.
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    if (type != QLatin1String("application/x-testarion-test"))
        return false;
    if (!DesktopHasProgramFor(type))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Prompts::StartProgram(const QString& program, const QStringList& arguments)
{
    return QFileInfo(program).isExecutable() && QProcess::startDetached(program, arguments);
}

void Prompts::Beep()
{
    QApplication::beep();
}

bool Prompts::AskPrintOptions(QWidget* parent, PrintOptions& options)
{
    PrintOptionsDialog dialog(parent);
    dialog.SetOptions(m_lastPrintOptions.value_or(options));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.Options();
    m_lastPrintOptions = options;
    return true;
}

bool Prompts::AskLabSettings(QWidget* parent, TLabSettings& settings)
{
    LabSettingsDialog dialog(parent);
    dialog.SetSettings(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}

void Prompts::PrintPreview(QWidget* parent, const QString& title,
                           const std::function<void(QPrinter*)>& render)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // Qt opens the preview small, with the whole page shrunk into it: it
    // takes most of the screen here, the page as wide as the view.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        dialog.resize(available.size() * kPreviewShare);
        dialog.move(available.center() - dialog.rect().center());
    }
    if (auto* fitWidth = dialog.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* p) { render(p); });
    // The preview closes as accepted only once it has printed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString note = PrintedFileNote(printer);
    if (!note.isEmpty())
        Message(parent, note);
}

Prompts& Prompts::Current()
{
    static Prompts real;
    return g_installed ? *g_installed : real;
}

void Prompts::Install(Prompts* prompts)
{
    g_installed = prompts;
}
