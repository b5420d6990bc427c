/*
 * Carries out the sheets command: it parses and checks the options, loads the test, draws the
 * printed versions with a random generator, lays out the answer-sheet pages for the test's
 * fingerprint and writes them as a PDF, and also as layout JSON when --layout is given. Bad
 * arguments, or a test with too many answers in a question, return kExitUsage. A file that cannot
 * be loaded or written returns kExitFile. The PDF is written before the layout, so a failed layout
 * write still leaves the PDF in place.
 */
#include "SheetsCommand.h"

#include "CommandLine.h"
#include "app/AnswerSheets.h"
#include "model/Cp1250.h"
#include "scan/LayoutJson.h"
#include "scan/SheetCode.h"
#include "scan/SheetPainter.h"

#include <random>

namespace {

// Returns the option as an integer, or `fallback` when it is absent. A value that does not parse
// or is below 1 clears `ok`. Because `ok` is only ever cleared, one flag gathers the checks of
// several options and a single test catches them all. For example, "--copies 0" returns 0 and
// leaves `ok` false.
int Number(const std::map<QString, QString>& options, const QString& name, int fallback, bool& ok)
{
    const auto found = options.find(name);
    if (found == options.end())
        return fallback;
    bool parsed = false;
    const int value = found->second.toInt(&parsed);
    ok = ok && parsed && value >= 1;
    return value;
}

} // namespace

int RunSheetsCommand(const QStringList& arguments)
{
    TArguments args;
    if (!args.Parse(arguments, {},
                    {QStringLiteral("--groups"), QStringLiteral("--copies"), QStringLiteral("--paper"),
                     QStringLiteral("--out"), QStringLiteral("--layout"), QStringLiteral("--seed")}))
        return kExitUsage;
    bool ok = true;
    PrintOptions print;
    print.groups = Number(args.Options, QStringLiteral("--groups"), 1, ok);
    const int copies = Number(args.Options, QStringLiteral("--copies"), 1, ok);
    TPaper paper = TPaper::A4;
    const QString paperName = args.Options.count(QStringLiteral("--paper")) ? args.Options[QStringLiteral("--paper")] : QStringLiteral("a4");
    // Beyond the parsed numbers, this refuses more than 6 groups, any number of words other than
    // one (the test file), a missing --out, and a paper name that PaperFromName rejects.
    if (!ok || print.groups > 6 || args.Words.size() != 1 || !args.Options.count(QStringLiteral("--out"))
        || !PaperFromName(paperName.toStdString(), paper)) {
        Complain(QStringLiteral("użycie: %1").arg(SheetsUsage()));
        return kExitUsage;
    }
    TTest test;
    if (!LoadTest(args.Words[0], test))
        return kExitFile;
    // Stops before anything is written when a question has more answers than a sheet holds; null
    // question entries are skipped.
    for (const auto& question : test.Questions)
        if (question && question->Answers.size() > size_t(kMaxAnswers)) {
            Complain(QStringLiteral("karta mieści najwyżej %1 odpowiedzi w pytaniu").arg(kMaxAnswers));
            return kExitUsage;
        }
    // With --seed the same seed draws the same versions. A seed that toUInt cannot parse becomes
    // 0. Without --seed, the generator is seeded from std::random_device.
    std::mt19937 generator(args.Options.count(QStringLiteral("--seed"))
                               ? args.Options[QStringLiteral("--seed")].toUInt()
                               : std::random_device{}());
    const std::vector<PrintedVersion> versions = DrawVersions(test, print, generator);
    const std::vector<TSheetPage> pages = AnswerSheetPages(SheetFingerprint(test), versions, copies, paper);
    const TSheetTexts texts{QString::fromStdString(Cp1250ToUtf8(test.Title))};
    if (!WriteFileSafely(args.Options[QStringLiteral("--out")], SheetsPdf(pages, texts)))
        return kExitFile;
    if (args.Options.count(QStringLiteral("--layout"))
        && !WriteFileSafely(args.Options[QStringLiteral("--layout")], LayoutJson(pages)))
        return kExitFile;
    return kExitOk;
}
