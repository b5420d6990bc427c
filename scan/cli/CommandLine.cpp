#include "CommandLine.h"

#include "model/Cp1250.h"
#include "model/ReplacingFile.h"

#include <QFile>

#include <cstdio>

void Complain(const QString& message)
{
    std::fprintf(stderr, "testarion-scan: %s\n", message.toUtf8().constData());
}

bool LoadTest(const QString& path, TTest& test)
{
    std::string problem;
    try {
        TFileStamp stamp;
        const TReadOutcome outcome = LoadTestFromFile(
            QFile::encodeName(path).toStdString(), test, stamp,
            [&](const std::string& message) { problem = Cp1250ToUtf8(message); });
        if (outcome.Failed || !outcome.KeyFound) {
            Complain(QStringLiteral("%1 nie jest poprawnym plikiem testu%2")
                         .arg(path, problem.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(problem))));
            return false;
        }
    } catch (const std::exception&) {
        Complain(QStringLiteral("nie można otworzyć pliku testu %1").arg(path));
        return false;
    }
    return true;
}

bool TArguments::Parse(const QStringList& arguments, const QStringList& flags, const QStringList& valued)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (flags.contains(word)) {
            Options[word] = QStringLiteral("1");
        } else if (valued.contains(word)) {
            if (i + 1 >= arguments.size()) {
                Complain(QStringLiteral("brak wartości po %1").arg(word));
                return false;
            }
            Options[word] = arguments[++i];
        } else if (word.startsWith(QStringLiteral("--"))) {
            Complain(QStringLiteral("nieznana opcja %1").arg(word));
            return false;
        } else {
            Words << word;
        }
    }
    return true;
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    try {
        TReplacingFile file(QFile::encodeName(path).toStdString());
        file.Write(std::string_view(bytes.constData(), size_t(bytes.size())));
        file.Commit();
        return true;
    } catch (const std::exception&) {
        Complain(QStringLiteral("nie można zapisać pliku %1").arg(path));
        return false;
    }
}
