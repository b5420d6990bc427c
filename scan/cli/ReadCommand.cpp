/*
 * Runs the read command. It loads the test and the optional class list, lists the scan pictures,
 * then reads each picture and adds it to a TSheetCollector. Problems and doubts go to stderr and,
 * with --json, each page also goes to stdout as one JSON line. Afterwards the sheets in doubt are
 * either accepted as read or dropped. The rest may be appended to the results CSV, and the exit
 * code sums up the run.
 */
#include "ReadCommand.h"

#include "CommandLine.h"
#include "scan/ScanInput.h"
#include "scan/SheetCode.h"
#include "scan/SheetResultsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QJsonObject PageJson(const TScanPicture& picture, const TPageReading& page, const QString& reason)
{
    QJsonArray questions;
    // Question numbers are shown from 1, and confidence is rounded to two decimals, e.g. 0.876
    // becomes 0.88.
    for (const TQuestionAnswer& answer : TestAnswersOf(page))
        questions.append(QJsonObject{
            {QStringLiteral("question"), answer.TestQuestion + 1},
            {QStringLiteral("letters"), QString::fromStdString(TestLetters(answer.TestAnswers))},
            {QStringLiteral("confidence"), std::round(answer.Confidence * 100.0) / 100.0},
            {QStringLiteral("doubtful"), answer.Doubtful}});
    // Readability follows the reason passed in, which also covers a page the collector refused,
    // not page.Readable alone.
    const bool readable = reason.isEmpty();
    // The student number can be doubtful only on a sheet's first page. Group, questions, sheet and
    // sheet_page are filled only for readable pages.
    QJsonObject object{{QStringLiteral("file"), picture.File},
                       {QStringLiteral("page"), picture.Page},
                       {QStringLiteral("readable"), readable},
                       {QStringLiteral("reason"), reason},
                       {QStringLiteral("group"), readable ? QString(QChar(page.Code.Group)) : QString()},
                       {QStringLiteral("student"), QString::fromStdString(page.Student)},
                       {QStringLiteral("student_doubtful"), page.Code.Page == 1 && page.StudentDoubtful},
                       {QStringLiteral("questions"), readable ? questions : QJsonArray()}};
    if (readable) {
        object.insert(QStringLiteral("sheet"), QString::fromStdString(SheetId(page.Code)));
        object.insert(QStringLiteral("sheet_page"), page.Code.Page);
    }
    return object;
}

// What a person must look at on a page, in the test's own numbers and
// letters: "pytanie 7 (puste)", "pytanie 9 (zaznaczone A, C)"; empty when
// nothing on the page is in doubt.
QStringList DoubtsOf(const TPageReading& page)
{
    QStringList doubts;
    // The student number is checked only on page 1.
    if (page.Code.Page == 1 && page.StudentDoubtful) {
        const QString student = QString::fromStdString(page.Student);
        doubts << (student.isEmpty() ? QStringLiteral("numer w dzienniku (nieodczytany)")
                                     : QStringLiteral("numer w dzienniku (%1?)").arg(student));
    }
    for (const TQuestionAnswer& answer : TestAnswersOf(page)) {
        if (!answer.Doubtful)
            continue;
        QStringList letters;
        for (const char letter : TestLetters(answer.TestAnswers))
            letters << QString(QChar(letter));
        const QString list = letters.join(QStringLiteral(", "));
        // No letters means an empty row, several mean more than one mark, and one letter means a
        // single uncertain mark.
        const QString why = letters.isEmpty()     ? QStringLiteral("puste")
                            : letters.size() > 1 ? QStringLiteral("zaznaczone %1").arg(list)
                                                 : QStringLiteral("niepewne %1").arg(list);
        doubts << QStringLiteral("pytanie %1 (%2)").arg(answer.TestQuestion + 1).arg(why);
    }
    return doubts;
}

// Takes every decision on the sheets as read, for a teacher who has
// checked the pages already.
void AcceptDoubts(TSheetCollector& sheets)
{
    for (auto& [id, sheet] : sheets.Sheets()) {
        sheet.StudentDoubtful = false;
        for (auto& [question, answer] : sheet.Questions)
            answer.Doubtful = false;
    }
}

// Leaves out every sheet with a decision in doubt: nothing doubtful goes
// into the results unseen.
void DropDoubtful(TSheetCollector& sheets)
{
    auto& all = sheets.Sheets();
    for (auto sheet = all.begin(); sheet != all.end();) {
        // Erasing returns the next element, so the iterator moves on by itself only when nothing
        // was erased.
        if (sheet->second.StudentDoubtful || !sheet->second.DoubtfulQuestions().empty())
            sheet = all.erase(sheet);
        else
            ++sheet;
    }
}

} // namespace

int RunReadCommand(const QStringList& arguments)
{
    TArguments args;
    if (!args.Parse(arguments, {QStringLiteral("--json"), QStringLiteral("--accept-doubtful")},
                    {QStringLiteral("--class"), QStringLiteral("--csv")}))
        return kExitUsage;
    // The test and at least one scan path are required.
    if (args.Words.size() < 2) {
        Complain(QStringLiteral("użycie: %1").arg(ReadUsage()));
        return kExitUsage;
    }
    TTest test;
    if (!LoadTest(args.Words[0], test))
        return kExitFile;
    std::map<std::string, std::string> classList;
    if (args.Options.count(QStringLiteral("--class"))) {
        QFile list(args.Options[QStringLiteral("--class")]);
        if (!list.open(QIODevice::ReadOnly)) {
            Complain(QStringLiteral("nie można otworzyć listy klasy %1").arg(list.fileName()));
            return kExitFile;
        }
        classList = ReadClassList(list.readAll().toStdString());
    }
    QStringList problems;
    const std::vector<TScanPicture> pictures = ListScanPictures(args.Words.mid(1), problems);
    for (const QString& problem : problems)
        Complain(problem);
    // Any problem while listing the scans stops the command before a single page is read.
    if (!problems.isEmpty())
        return kExitFile;

    const std::string fingerprint = SheetFingerprint(test);
    const bool json = args.Options.count(QStringLiteral("--json")) > 0;
    const bool acceptDoubtful = args.Options.count(QStringLiteral("--accept-doubtful")) > 0;
    TSheetCollector collector;
    bool unread = false;
    bool doubtful = false;
    for (const TScanPicture& picture : pictures) {
        QString reason;
        TPageReading page;
        // A picture that cannot be loaded keeps the loader's reason and a default TPageReading,
        // which still goes into the JSON output.
        const cv::Mat gray = LoadScanPicture(picture, reason);
        if (!gray.empty()) {
            page = ReadSheetPage(gray);
            // The collector's answer replaces any reason; empty means the page was taken.
            reason = QString::fromStdString(collector.Add(page, fingerprint));
        }
        const QString where = QStringLiteral("%1, strona %2: ").arg(picture.File).arg(picture.Page);
        if (!reason.isEmpty()) {
            Complain(where + reason);
            unread = true;
        } else if (const QStringList doubts = DoubtsOf(page); !doubts.isEmpty()) {
            Complain(where + (acceptDoubtful ? QStringLiteral("przyjęto jak odczytano: ")
                                             : QStringLiteral("wymaga sprawdzenia: "))
                     + doubts.join(QStringLiteral(", ")));
            // Accepted doubts are still reported but do not raise the review exit code.
            doubtful = doubtful || !acceptDoubtful;
        }
        if (json)
            std::printf("%s\n", QJsonDocument(PageJson(picture, page, reason)).toJson(QJsonDocument::Compact).constData());
    }
    // After this step no sheet in the collector has a doubt left, so AppendSheetResults can only
    // hold back sheets that are incomplete or already written.
    if (acceptDoubtful)
        AcceptDoubts(collector);
    else
        DropDoubtful(collector);
    if (args.Options.count(QStringLiteral("--csv"))) {
        const TResultsWritten written = AppendSheetResults(test, collector, args.Options[QStringLiteral("--csv")], classList);
        for (const QString& waiting : written.Waiting)
            Complain(waiting);
        // A write error ends the command with the file code, even if some pages were also unread.
        if (!written.Error.isEmpty()) {
            Complain(written.Error);
            return kExitFile;
        }
        // Sheets held back count like unread pages.
        unread = unread || !written.Waiting.isEmpty();
    }
    // Unread pages take precedence over review, so when both occur the code is 3.
    return unread ? kExitPages : doubtful ? kExitReview : kExitOk;
}
