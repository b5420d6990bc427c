#pragma once

#include <QStringList>

// testarion-scan sheets TEST.test --groups N --copies K --paper a4|letter
//                --out SHEETS.pdf [--layout LAYOUT.json] [--seed S]
int RunSheetsCommand(const QStringList& arguments);
