// Every modal question, message and hand-off to the desktop goes through
// here. The program uses the real dialogs; tests install their own Prompts
// to answer them without blocking on a modal window.
#pragma once

#include "PrintedVersion.h"
#include "ui/MessagePrompts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct PrintOptions;
struct TLabSettings;
class QPrinter;
class QUrl;
class QWidget;

class Prompts : public MessagePrompts
{
public:
    // Messages come with no icon, errors with an error icon.
    Prompts();

    // A message with a long list below it, which scrolls: the summary, the
    // list read-only (its text may be selected and copied) and "OK".
    virtual void Report(QWidget* parent, const QString& summary, const QString& details);
    // The open dialog for tests, starting in `folder` with `fileName`
    // proposed; the chosen path, or empty when cancelled.
    virtual QString OpenTestFileName(QWidget* parent, const QString& folder,
                                     const QString& fileName);
    // The save dialog for text files, asking before overwriting; the chosen
    // path, or empty when cancelled.
    virtual QString SaveTextFileName(QWidget* parent, const QString& folder,
                                     const QString& fileName);
    // The open dialog of an import source with its `filters`, the first of
    // them chosen; the chosen path, or empty when cancelled. The filter in
    // use when the dialog closed goes to `chosenFilter`.
    virtual QString OpenImportFileName(QWidget* parent, const QString& folder,
                                       const QString& fileName, const QStringList& filters,
                                       QString& chosenFilter);
    // The open dialog of results files (CSV), several of them at once,
    // starting in `folder`; the chosen paths, or none when cancelled.
    virtual QStringList OpenResultsFileNames(QWidget* parent, const QString& folder);
    // The save dialog of an export, asking before overwriting: one filter
    // per format with the name proposed for it, `filterIndex` chosen first.
    // The chosen path, or empty when cancelled; the index of the filter in
    // use when the dialog closed goes to `filterIndex`.
    virtual QString SaveExportFileName(QWidget* parent, const QString& folder,
                                       const QStringList& filters, const QStringList& fileNames,
                                       int& filterIndex);
    // Opens a file or folder with the program the desktop associates with
    // it; false when the desktop has none or could not start it.
    virtual bool OpenUrl(const QUrl& url);
    // Hands a test file to the program the desktop associates with .test
    // files; false when the desktop has none or could not start it.
    virtual bool OpenTestWithDesktop(const QString& path);
    // Starts `program` with `arguments` on its own; false when it could not
    // be started (it is missing, say).
    virtual bool StartProgram(const QString& program, const QStringList& arguments);
    virtual void Beep();
    // What printing the student sheets asks first, proposing the options
    // last chosen here, or `options` the first time; false when cancelled,
    // else `options` holds the answer.
    virtual bool AskPrintOptions(QWidget* parent, PrintOptions& options);
    // "Ustawienia testu na komputerze", proposing `settings`; false when
    // cancelled, else `settings` holds the answer.
    virtual bool AskLabSettings(QWidget* parent, TLabSettings& settings);
    // A print preview of what `render` paints onto the printer.
    // A print preview of what `render` paints onto the printer. Printed to a
    // PDF file, it then says where the file went.
    virtual void PrintPreview(QWidget* parent, const QString& title,
                              const std::function<void(QPrinter*)>& render);

    // The prompts in use; the real ones unless a test installed others.
    static Prompts& Current();
    // Installs `prompts` (not owned); nullptr goes back to the real ones.
    static void Install(Prompts* prompts);

private:
    // The real prompts live as long as the program: the print options are
    // remembered while it runs, and forgotten with it.
    std::optional<PrintOptions> m_lastPrintOptions;
};
