// The editor's parts that need large libraries (reading scans: OpenCV,
// ZXing, Poppler; the plots of the results: Qt Charts) are modules loaded
// the first time they are used, so that a start loads none of those
// libraries. Each module exports one function, kModuleEntry, which returns
// its table of functions; they take and give plain data or a widget.
#pragma once

#include <QString>

class QWidget;

inline constexpr char kModuleEntry[] = "testarion_module";

// The table of the module `name` (libNAME.so beside the program, or in the
// folder TESTARION_MODULE_DIR names), loaded once and kept for the rest of
// the run. When it is missing or unusable, the user is told through the
// prompts, above `parent`, what cannot be done (`purpose`, e.g. "Nie można
// czytać skanów"), and nullptr is returned.
const void* LoadModule(const QString& name, const QString& purpose, QWidget* parent);

template<typename Table>
const Table* LoadModule(const QString& name, const QString& purpose, QWidget* parent)
{
    return static_cast<const Table*>(LoadModule(name, purpose, parent));
}
