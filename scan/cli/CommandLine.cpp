/*
 * Helpers used by both commands: messages to stderr under the program's name, the usage and help
 * texts, loading the test file, splitting the arguments and writing an output file through
 * TReplacingFile.
 */
#include "CommandLine.h"

#include "model/Cp1250.h"
#include "model/ReplacingFile.h"

#include <QFile>

#include <cstdio>

void Complain(const QString& message)
{
    // Sent as UTF-8 with a newline, e.g. "testarion-scan: brak wartości po --out".
    std::fprintf(stderr, "testarion-scan: %s\n", message.toUtf8().constData());
}

QString SheetsUsage()
{
    return QStringLiteral("testarion-scan sheets TEST.test --groups 1–6 --copies K --paper a4|letter "
                          "--out KARTY.pdf [--layout UKŁAD.json]");
}

QString ReadUsage()
{
    return QStringLiteral("testarion-scan read TEST.test SKAN... [--class LISTA.txt] [--csv WYNIKI.csv] [--json] "
                          "[--accept-doubtful]");
}

QString HelpText()
{
    // %1 and %2 are filled with the two usage lines.
    return QStringLiteral(
               "Karty odpowiedzi do testów Testarionu: druk i odczyt skanów.\n"
               "\n"
               "  %1\n"
               "      Zapisuje do pliku PDF po K kart odpowiedzi każdej z grup, a z --layout\n"
               "      także położenie każdej kratki, znacznika i kodu (w milimetrach) w pliku JSON.\n"
               "\n"
               "  %2\n"
               "      Odczytuje skany kart (PDF, JPEG, PNG, TIFF albo folder z nimi).\n"
               "      --json             każda strona jako jeden wiersz JSON na standardowe wyjście\n"
               "      --class LISTA.txt  lista klasy, wiersze „numer;imię i nazwisko”\n"
               "      --csv WYNIKI.csv   dopisuje wyniki kart bez wątpliwości do pliku wyników;\n"
               "                         strony wymagające sprawdzenia są wymienione na stderr\n"
               "                         i nie są zapisywane\n"
               "      --accept-doubtful  zapisuje także karty z wątpliwościami, tak jak je odczytano\n"
               "\n"
               "Kody wyjścia:\n"
               "  0  wszystko zrobione\n"
               "  1  błędne polecenie lub opcja\n"
               "  2  nie można odczytać lub zapisać pliku (testu, skanu, listy, wyników)\n"
               "  3  któraś strona nie została odczytana lub policzona: nieczytelna, innego testu,\n"
               "     odczytana już wcześniej, karta niepełna albo już zapisana w pliku wyników\n"
               "  4  odczytano wszystkie strony, ale niektóre wymagają sprawdzenia przez nauczyciela;\n"
               "     ich wyników nie zapisano (gdy zachodzi też 3, kod wynosi 3)\n")
        .arg(SheetsUsage(), ReadUsage());
}

bool LoadTest(const QString& path, TTest& test)
{
    std::string problem;
    try {
        TFileStamp stamp;
        // Messages from the loader are converted from Windows-1250, and only the last one reported
        // is kept for the complaint.
        const TReadOutcome outcome = LoadTestFromFile(
            QFile::encodeName(path).toStdString(), test, stamp,
            [&](const std::string& message) { problem = Cp1250ToUtf8(message); });
        // A file that loads but has no key is rejected, just like one that fails to load.
        if (outcome.Failed || !outcome.KeyFound) {
            Complain(QStringLiteral("%1 nie jest poprawnym plikiem testu%2")
                         .arg(path, problem.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(problem))));
            return false;
        }
    } catch (const std::exception&) {
        // Any std::exception while loading is reported as a test file that cannot be opened.
        Complain(QStringLiteral("nie można otworzyć pliku testu %1").arg(path));
        return false;
    }
    return true;
}

bool TArguments::Parse(const QStringList& arguments, const QStringList& flags, const QStringList& valued)
{
    // Plain words keep their order, and options may appear anywhere among them.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // Flags get the value "1", and a repeated option keeps its last value.
        if (flags.contains(word)) {
            Options[word] = QStringLiteral("1");
        } else if (valued.contains(word)) {
            if (i + 1 >= arguments.size()) {
                Complain(QStringLiteral("brak wartości po %1").arg(word));
                return false;
            }
            // The next word is taken as the value even when it starts with "--".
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
        // Commit comes only after the whole write. An exception from either step is reported and
        // gives false.
        file.Commit();
        return true;
    } catch (const std::exception&) {
        Complain(QStringLiteral("nie można zapisać pliku %1").arg(path));
        return false;
    }
}
