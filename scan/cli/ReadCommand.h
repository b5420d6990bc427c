#pragma once

#include <QStringList>

// testarion-scan read TEST.test SCAN... [--class LIST.txt] [--csv RESULTS.csv] [--json]
int RunReadCommand(const QStringList& arguments);
