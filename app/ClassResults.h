// A class's results as the results view shows them: the attempts of every
// results file read, merged, those that fit the test turned into answers
// and analysed.
#pragma once

#include "model/ItemAnalysis.h"
#include "model/ResultsReader.h"

#include <QString>
#include <QStringList>

#include <vector>

// The results file the runner writes beside a test: "<name> – wyniki.csv".
QString DefaultResultsPath(const QString& testPath);

class ClassResults
{
public:
    explicit ClassResults(const TTest& test);

    // Reads one more file and analyses everything read again. False when
    // the file could not be read at all; the reason joins FileErrors.
    bool AddFile(const QString& path);

    // The attempts analysed: each row with its answers in the test's order.
    const std::vector<TResultRow>& Rows() const { return m_rows; }
    const std::vector<std::vector<int>>& Chosen() const { return m_chosen; }
    const TTestStats& Stats() const { return m_stats; }
    int Files() const { return m_table.Files; }
    int Duplicates() const { return m_table.Duplicates; }
    // Every line left out and why: "wyniki.csv, wiersz 4: za mało pól …".
    QStringList Problems() const;
    QStringList FileErrors() const { return m_fileErrors; }

private:
    void Analyse();

    const TTest& m_test;
    TResultsTable m_table;
    std::vector<TResultRow> m_rows;
    std::vector<std::vector<int>> m_chosen;
    std::vector<TResultsProblem> m_unfitting;
    TTestStats m_stats{};
    QStringList m_fileErrors;
};
