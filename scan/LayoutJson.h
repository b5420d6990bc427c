// The layout file of printed sheets: where every mark, code and box stands
// on every page, for tools that check or read the sheets themselves.
#pragma once

#include "scan/SheetLayout.h"

#include <QByteArray>

#include <vector>

QByteArray LayoutJson(const std::vector<TSheetPage>& pages);
