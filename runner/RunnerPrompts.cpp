/*
 * Provides the runner's dialogs and titles through RunnerPrompts. Current returns a process-wide
 * real instance unless Install has put in another. The file dialogs return the chosen path through
 * ChosenFile.
 */
#include "runner/RunnerPrompts.h"

#include "ui/ChosenFile.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// nullptr means the real prompts are in use.
RunnerPrompts* g_installed = nullptr;

} // namespace

QString RunnerTitle()
{
    return QStringLiteral("Testarion – rozwiązywanie testu");
}

RunnerPrompts::RunnerPrompts()
    : MessagePrompts(RunnerTitle(), QMessageBox::Information)
{
}

QString RunnerPrompts::OpenTestFileName(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Otwórz test"), folder,
                       QStringLiteral("Pliki z testami (*.test)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be chosen for opening.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ChosenFile(dialog);
}

QString RunnerPrompts::SaveResultsFileName(QWidget* parent, const QString& proposal)
{
    QFileDialog dialog(parent, QStringLiteral("Zapisz wyniki jako…"), proposal,
                       QStringLiteral("Pliki CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets ".csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The result is appended to a file that exists, never written over it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return ChosenFile(dialog);
}

RunnerPrompts& RunnerPrompts::Current()
{
    static RunnerPrompts real;
    // The real prompts are built on first use and live until the program ends.
    return g_installed ? *g_installed : real;
}

void RunnerPrompts::Install(RunnerPrompts* prompts)
{
    g_installed = prompts;
}
