/*
 * Parses the runner's command line with QCommandLineParser and fills RunnerCommandLine with the
 * test path and LabOverrides. The outcome tells the caller to run, print help or print an error;
 * both carry a message. LabOverrides::ApplyTo later lays these options over the settings read from
 * beside the test.
 */
#include "runner/RunnerOptions.h"

#include <QCommandLineParser>

// Only options actually given replace a setting; unset ones leave the file's value. A time limit
// of 0 from the command line is still set, so it turns the file's limit off.
void LabOverrides::ApplyTo(TLabSettings& settings) const
{
    if (Shuffle)
        settings.Shuffle = *Shuffle;
    if (TimeLimitMinutes)
        settings.TimeLimitMinutes = *TimeLimitMinutes;
    if (ShowKey)
        settings.ShowKey = *ShowKey;
}

namespace {

// Written out here rather than by the parser, whose own headings are English.
QString HelpText()
{
    // The help text is appended to every error message as well as shown for -h.
    return QStringLiteral(
        "Użycie: testarion-runner [OPCJE] [PLIK.test]\n"
        "Rozwiązywanie testu programu Testarion. Bez pliku program pyta o test.\n"
        "Opcje zastępują ustawienia zapisane obok testu (PLIK – ustawienia.ini):\n"
        "  --shuffle            każdy uczeń dostaje własną kolejność pytań i odpowiedzi\n"
        "  --no-shuffle         pytania i odpowiedzi w kolejności testu\n"
        "  --time-limit MIN     limit czasu w minutach (0 – bez limitu)\n"
        "  --show-key           ekran wyniku pokazuje poprawne odpowiedzi\n"
        "  --hide-key           ekran wyniku pokazuje tylko, które odpowiedzi są dobre\n"
        "  -h, --help           ten opis\n");
}

// The later of a pair of opposite options wins, as a shell user expects.
std::optional<bool> Switch(const QCommandLineParser& parser, const QStringList& arguments,
                           const QString& on, const QString& off)
{
    // Neither option given leaves the setting alone. Only one given decides.
    if (!parser.isSet(on) && !parser.isSet(off))
        return std::nullopt;
    if (parser.isSet(on) != parser.isSet(off))
        return parser.isSet(on);
    // With both, the later one wins: in "--shuffle --no-shuffle", "--shuffle" is at 1 and
    // "--no-shuffle" at 2, so the result is false.
    return arguments.lastIndexOf(QStringLiteral("--") + on) > arguments.lastIndexOf(QStringLiteral("--") + off);
}

} // namespace

CommandLineOutcome ParseRunnerCommandLine(const QStringList& arguments, RunnerCommandLine& line,
                                          QString& message)
{
    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-help" means "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {QStringLiteral("shuffle"), QString()},
        {QStringLiteral("no-shuffle"), QString()},
        {QStringLiteral("time-limit"), QString(), QStringLiteral("MIN")},
        {QStringLiteral("show-key"), QString()},
        {QStringLiteral("hide-key"), QString()},
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
    });
    if (!parser.parse(arguments)) {
        message = QStringLiteral("Nieznana lub niepełna opcja: %1\n\n%2")
                      .arg(parser.errorText(), HelpText());
        return CommandLineOutcome::Error;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        message = HelpText();
        return CommandLineOutcome::Help;
    }
    const QStringList files = parser.positionalArguments();
    // The test file is the only positional argument; two or more are refused.
    if (files.size() > 1) {
        message = QStringLiteral("Można podać tylko jeden plik testu.\n\n") + HelpText();
        return CommandLineOutcome::Error;
    }
    // No file gives an empty path, which leaves the choice of test to the student.
    line.TestPath = files.value(0);
    line.Overrides.Shuffle = Switch(parser, arguments, QStringLiteral("shuffle"), QStringLiteral("no-shuffle"));
    line.Overrides.ShowKey = Switch(parser, arguments, QStringLiteral("show-key"), QStringLiteral("hide-key"));
    if (parser.isSet(QStringLiteral("time-limit"))) {
        bool number = false;
        const int minutes = parser.value(QStringLiteral("time-limit")).toInt(&number);
        // A value that is not an integer, or falls outside 0 to kLongestTimeLimitMinutes, is an
        // error rather than being clamped.
        if (!number || minutes < 0 || minutes > kLongestTimeLimitMinutes) {
            message = QStringLiteral("Limit czasu to liczba minut od 0 do %1, nie „%2”.")
                          .arg(kLongestTimeLimitMinutes)
                          .arg(parser.value(QStringLiteral("time-limit")));
            return CommandLineOutcome::Error;
        }
        line.Overrides.TimeLimitMinutes = minutes;
    }
    return CommandLineOutcome::Run;
}
