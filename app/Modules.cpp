/*
 * Loads a module library lib<name>.so from ModuleFolder, resolves its kModuleEntry function and
 * calls it for the table. Each table found is cached by path in a static hash for the rest of the
 * run. Failures are reported through Prompts.
 */
#include "app/Modules.h"

#include "app/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace {

QString ModuleFolder()
{
    // The environment variable, when set and non-empty, overrides the program's own folder.
    const QString folder = qEnvironmentVariable("TESTARION_MODULE_DIR");
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

} // namespace

const void* LoadModule(const QString& name, const QString& purpose, QWidget* parent)
{
    using Entry = const void* (*)();
    const QString path = QDir(ModuleFolder()).filePath(QStringLiteral("lib%1.so").arg(name));
    // A module loaded once stays for the rest of the run: what it made (a
    // widget, a page read) may outlive the call.
    static QHash<QString, const void*> loaded;
    // Only non-null tables are cached, so a failed load is tried again on the next call and
    // reported again.
    if (const void* table = loaded.value(path))
        return table;
    // Destroying a QLibrary does not unload the library, so the cached table stays valid.
    QLibrary library(path);
    const auto entry = reinterpret_cast<Entry>(library.resolve(kModuleEntry));
    // An entry that returns null counts as a failure, like a missing library or entry.
    const void* table = entry ? entry() : nullptr;
    if (!table) {
        Prompts::Current().Error(parent, QStringLiteral("%1: brakuje części programu %2 albo nie daje się "
                                                        "jej wczytać (%3). Zainstaluj program ponownie.")
                                             .arg(purpose, QDir::toNativeSeparators(path), library.errorString()));
        return nullptr;
    }
    loaded.insert(path, table);
    return table;
}
