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
    for (const TQuestionAnswer& answer : TestAnswersOf(page))
        questions.append(QJsonObject{
            {QStringLiteral("question"), answer.TestQuestion + 1},
            {QStringLiteral("letters"), QString::fromStdString(TestLetters(answer.TestAnswers))},
            {QStringLiteral("confidence"), std::round(answer.Confidence * 100.0) / 100.0},
            {QStringLiteral("doubtful"), answer.Doubtful}});
    const bool readable = reason.isEmpty();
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

} // namespace

int RunReadCommand(const QStringList& arguments)
{
    TArguments args;
    if (!args.Parse(arguments, {QStringLiteral("--json")}, {QStringLiteral("--class"), QStringLiteral("--csv")}))
        return kExitUsage;
    if (args.Words.size() < 2) {
        Complain(QStringLiteral("użycie: testarion-scan read TEST.test SKAN... [--class LISTA.txt] "
                                "[--csv WYNIKI.csv] [--json]"));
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
    if (!problems.isEmpty())
        return kExitFile;

    const std::string fingerprint = SheetFingerprint(test);
    const bool json = args.Options.count(QStringLiteral("--json")) > 0;
    TSheetCollector collector;
    int code = kExitOk;
    for (const TScanPicture& picture : pictures) {
        QString reason;
        TPageReading page;
        const cv::Mat gray = LoadScanPicture(picture, reason);
        if (!gray.empty()) {
            page = ReadSheetPage(gray);
            reason = QString::fromStdString(collector.Add(page, fingerprint));
        }
        if (!reason.isEmpty()) {
            Complain(QStringLiteral("%1, strona %2: %3").arg(picture.File).arg(picture.Page).arg(reason));
            code = kExitPages;
        }
        if (json)
            std::printf("%s\n", QJsonDocument(PageJson(picture, page, reason)).toJson(QJsonDocument::Compact).constData());
    }
    if (args.Options.count(QStringLiteral("--csv"))) {
        const TResultsWritten written = AppendSheetResults(test, collector, args.Options[QStringLiteral("--csv")], classList);
        for (const QString& waiting : written.Waiting)
            Complain(waiting);
        if (!written.Error.isEmpty()) {
            Complain(written.Error);
            return kExitFile;
        }
        if (!written.Waiting.isEmpty())
            code = kExitPages;
    }
    return code;
}
