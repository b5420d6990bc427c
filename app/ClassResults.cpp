/*
 * Holds one test's class results. Each file read is merged into m_table, and after every change
 * Analyse rebuilds the rows that fit the test, their choices as answer indexes, and the
 * statistics. The test is held by reference, so it must outlive this object.
 */
#include "app/ClassResults.h"

#include "model/ResultsCsv.h"
#include "model/Scoring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// For "/x/Fizyka.v2.test" the base name is "Fizyka.v2", since completeBaseName drops only the last
// suffix, and the results name is built beside it in /x.
QString DefaultResultsPath(const QString& testPath)
{
    const QFileInfo file(testPath);
    return file.dir().filePath(
        QString::fromStdString(ResultsFileName(file.completeBaseName().toStdString())));
}

ClassResults::ClassResults(const TTest& test) : m_test(test)
{
    Analyse();
}

bool ClassResults::AddFile(const QString& path)
{
    std::string bytes;
    try {
        bytes = std::string(LoadBytesFromFile(QFile::encodeName(path).toStdString()).View());
    } catch (const std::exception&) {
        m_fileErrors << QStringLiteral("Nie można odczytać pliku „%1”.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_table.AddFile(bytes, QFileInfo(path).fileName().toStdString());
    Analyse();
    return true;
}

QStringList ClassResults::Problems() const
{
    QStringList problems;
    const auto add = [&problems](const TResultsProblem& problem) {
        problems << QStringLiteral("%1, wiersz %2: %3")
                        .arg(QString::fromStdString(problem.File))
                        .arg(problem.Line)
                        .arg(QString::fromStdString(problem.Reason));
    };
    for (const TResultsProblem& problem : m_table.Problems)
        add(problem);
    for (const TResultsProblem& problem : m_unfitting)
        add(problem);
    return problems;
}

void ClassResults::Analyse()
{
    // One answer count per question, in QuestionsToAsk's order, against which each row's letters
    // are checked.
    std::vector<int> answerCounts;
    for (const TAskedQuestion& question : QuestionsToAsk(m_test))
        answerCounts.push_back(static_cast<int>(question.Answers.size()));
    // Rebuilt from scratch every time, so rows from earlier files are checked again; m_rows and
    // m_chosen stay aligned index by index.
    m_rows.clear();
    m_chosen.clear();
    m_unfitting.clear();
    // An attempt at another version of the test (more questions, say)
    // cannot be scored against this one: it is left out and named.
    for (const TResultRow& row : m_table.Rows) {
        std::vector<int> choices;
        std::string reason;
        if (ChoicesFromLetters(row.Choices, answerCounts, choices, reason)) {
            m_rows.push_back(row);
            m_chosen.push_back(std::move(choices));
        } else {
            m_unfitting.push_back({row.File, row.Line, reason});
        }
    }
    m_stats = AnalyseResults(m_test, m_chosen);
}
