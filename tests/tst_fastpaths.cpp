// The fast reader and writer of tests against the line-based ones they stand
// beside: for any bytes the same test, the same message and the same file.
#include "Fixtures.h"

#include "model/Baza.h"
#include "model/FastHash.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Compares the fast ways of reading and writing a test with the line-based ones. LoadFromBytes and
// LoadFromSource are checked against LoadFromLines, SaveToSink and SaveTestToFile against
// SaveToLines, and LoadTestFromFile against LoadFromBytes on the file's own bytes. Helpers in the
// anonymous namespace build the inputs: literals that may hold zero bytes, files padded so a line
// ends at a chosen offset, and large tests of many questions. Describe turns a TTest into one
// comparable text. Each read collects its messages through a callback, and results are compared
// field by field, message by message and by outcome. FastHash and TFieldHash must change with any
// byte, and TFileStamp must describe the file on disk, which CompareFileWithStamp classifies as
// AsStamped, Changed or Missing.
template<size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the literal's closing zero, so N - 1 keeps every byte, embedded zeros included,
    // where QByteArray(text) alone would stop at the first zero.
    return QByteArray(text, N - 1);
}

// The reference bytes of the line writer: each line from SaveToLines followed by CR LF, which
// every other writer here must reproduce exactly.
QByteArray SavedBytes(const TTest& test)
{
    TLines lines;
    test.SaveToLines(lines);
    QByteArray bytes;
    for (const std::string& line : lines)
        bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

// Keeps each Write call as a separate piece, so the test can check both the joined bytes and the
// sizes the writer cut them into.
class TCollectingSink : public TByteSink
{
public:
    void Write(std::string_view bytes) override
    {
        pieces.append(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    QByteArrayList pieces;
};

// Every field of a test, counts included, as one text to compare.
QByteArray Describe(const TTest& test)
{
    // RangeCount and QuestionCount are written apart from the records, since a count can differ
    // from the number of records held.
    QByteArray text = QByteArray::fromStdString(test.Title) + "|" + QByteArray::fromStdString(test.Description)
        + "|" + QByteArray::number(test.FontSize) + "|" + QByteArray::number(test.Percentage)
        + "|" + QByteArray::number(test.RangeCount) + "|" + QByteArray::number(test.QuestionCount);
    for (const auto& range : test.Ranges)
        text += "\nR " + QByteArray::fromStdString(range->LowerBound) + "|"
            + QByteArray::fromStdString(range->UpperBound) + "|" + QByteArray::fromStdString(range->Description);
    for (const auto& question : test.Questions) {
        text += "\nQ " + QByteArray::fromStdString(question->Text) + "|" + QByteArray::fromStdString(question->Kind)
            + "|" + QByteArray::number(question->FontSize) + "|" + QByteArray::number(question->AnswerCount);
        for (const auto& answer : question->Answers)
            text += "\n  A " + QByteArray::fromStdString(answer->Text) + "|" + QByteArray::number(answer->Score);
    }
    return text;
}

// Hands out the bytes as a file would, as much as is asked for.
class TMemorySource : public TByteSource
{
public:
    // Holds a reference, not a copy: the QByteArray must outlive the source, as the test's fetched
    // `file` does.
    explicit TMemorySource(const QByteArray& bytes) : Bytes(bytes) {}
    size_t Read(char* buffer, size_t size) override
    {
        // The min caps each read at what is left, so once At reaches the end every further Read
        // returns 0.
        const size_t given = std::min(size, size_t(Bytes.size()) - At);
        std::memcpy(buffer, Bytes.constData() + At, given);
        At += given;
        return given;
    }

private:
    const QByteArray& Bytes;
    size_t At = 0;
};

// The piece reader takes 1 MiB first: a question whose text starts at the
// front of `file` is padded so that byte `at` of the file is where the
// text's line ends.
QByteArray WithLineEndAt(QByteArray file, qsizetype at)
{
    const QByteArray text = "[TRE\x8C\xC6_PYTANIA]";
    // start is the first byte after the marker; the marker must occur in `file`.
    const qsizetype start = file.indexOf(text) + text.size();
    qsizetype end = start;
    // Walks to the first CR or LF after the marker, which is where that line ends.
    while (file[end] != '\r' && file[end] != '\n')
        ++end;
    // Inserting at - end filler bytes before the line end moves that end to offset `at`; for
    // example, with the end at 900 and `at` at 1048576, 1047676 'x' bytes go in. `at` must be at
    // least `end`.
    file.insert(end, QByteArray(at - end, 'x'));
    return file;
}

// A test of `count` questions with long texts, as the program writes it.
QByteArray ManyQuestions(int count)
{
    TTest test;
    test.Title = "Tytu\xB3";
    for (int i = 0; i < count; ++i)
        test.AddQuestion()->Text += " " + std::string(1000, 'q');
    return SavedBytes(test);
}

// The first line start at or after `fraction` of the file.
qsizetype LineStartAfter(const QByteArray& file, double fraction)
{
    // Meant for files with LF in each line end: the search starts at the fraction, so 0.25 of a
    // 2,000,000-byte file starts at byte 500000, and the byte after the LF found begins a line.
    return file.indexOf('\n', qsizetype(double(file.size()) * fraction)) + 1;
}

// The file with `from` replaced by `to` once, at its first place after
// `fraction` of the file.
QByteArray ReplacedAfter(QByteArray file, double fraction, const QByteArray& from, const QByteArray& to)
{
    // Starting the search at the fraction puts the change in the chosen part of the file; `from`
    // must occur after that point.
    return file.replace(file.indexOf(from, qsizetype(double(file.size()) * fraction)), from.size(), to);
}

// A test as one reading left it, with what the reading reported.
struct TReading
{
    TTest Test;
    std::vector<std::string> Messages;
    TReadOutcome Outcome;
};

void ReadFromFile(const std::string& path, TFileStamp& stamp, TReading& reading)
{
    // Both readers report through the same kind of callback, so two TReadings can be compared
    // message for message.
    reading.Outcome = LoadTestFromFile(path, reading.Test, stamp,
                                       [&reading](const std::string& message) { reading.Messages.push_back(message); });
}

void ReadFromBytes(std::string_view bytes, TReading& reading)
{
    reading.Outcome = reading.Test.LoadFromBytes(
        bytes, [&reading](const std::string& message) { reading.Messages.push_back(message); });
}

// Replaces the file at `path` with the bytes; false when that fails.
bool WriteWhole(const std::string& path, const QByteArray& bytes)
{
    QFile out(QString::fromStdString(path));
    // Truncate matters because the same path is rewritten with files of other lengths.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace

class tst_FastPaths : public QObject
{
    Q_OBJECT

private slots:
    void readerMatchesLineReader_data();
    void readerMatchesLineReader();
    void writerMatchesLineWriter_data();
    void writerMatchesLineWriter();
    void contentHashFollowsWhatAReaderSees();
    void hashesSeeEveryByte_data();
    void hashesSeeEveryByte();
    void loadedBytesAndStampDescribeTheFile_data();
    void loadedBytesAndStampDescribeTheFile();
    void fileReaderStampsTheWholeFile_data();
    void fileReaderStampsTheWholeFile();
    void largeFileReadsAsInOnePass_data();
    void largeFileReadsAsInOnePass();
};

void tst_FastPaths::readerMatchesLineReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("failed");
    // keyFound is false for the rows where reading ends before any key the reader knows.
    QTest::addColumn<bool>("keyFound");

    QByteArray lf = DefaultTestFile;
    lf.replace("\r\n", "\n");
    QByteArray cr = DefaultTestFile;
    cr.replace("\r\n", "\r");
    QByteArray lfCr = DefaultTestFile;
    lfCr.replace("\r\n", "\n\r");
    QByteArray mixed = DefaultTestFile;
    // Only two line ends change, so one file mixes CR LF, LF and CR.
    mixed.replace("[OPIS]\r\n", "[OPIS]\n").replace("[PROCENTOWO]TAK\r\n", "[PROCENTOWO]TAK\r");
    QByteArray zeroInQuestion = DefaultTestFile;
    // The + 4 puts the zero byte inside the question's text, after its first four bytes.
    zeroInQuestion.insert(zeroInQuestion.indexOf("Pytanie nr 1") + 4, '\0');
    // A score written with a fraction must be reported as an error.
    const QByteArray badScore = QByteArray(DefaultTestFile).replace("[PUNKTACJA_ODPOWIEDZI]0", "[PUNKTACJA_ODPOWIEDZI]1.0");

    QTest::newRow("CR LF") << DefaultTestFile << false << true;
    QTest::newRow("LF") << lf << false << true;
    QTest::newRow("CR") << cr << false << true;
    QTest::newRow("LF CR, blank lines between") << lfCr << false << true;
    QTest::newRow("mixed ends") << mixed << false << true;
    // chopped(2) drops the final CR LF, so the last key has no line end after it.
    QTest::newRow("no final line end") << DefaultTestFile.chopped(2) << false << true;
    QTest::newRow("empty") << QByteArray() << true << false;
    QTest::newRow("line ends only") << Bytes("\r\n\n\r\r\n") << true << false;
    QTest::newRow("zero byte ends the text") << zeroInQuestion << true << true;
    QTest::newRow("zero byte first") << Bytes("\0[TEST]\r\n[TEST_KONIEC]\r\n") << true << false;
    QTest::newRow("error in the head") << QByteArray(DefaultTestFile).replace("[ROZMIAR_CZCIONKI]14", "[ROZMIAR_CZCIONKI]x")
                                       << true << true;
    QTest::newRow("error in a range count") << QByteArray(DefaultTestFile).replace("\xD3W]2", "\xD3W]-2") << true << true;
    QTest::newRow("error in a score") << badScore << true << true;
    // The file's last 15 bytes are replaced by a count key holding q, so the error sits on a last
    // line with no line end.
    QTest::newRow("error in the last line") << DefaultTestFile.chopped(15) + "[ILE_PYTA\xD1]q" << true << true;
    // The file stops just before the questions' closing key.
    QTest::newRow("ends early") << DefaultTestFile.left(DefaultTestFile.indexOf("  [PYTANIA_KONIEC]"))
                                << true << true;
    QTest::newRow("keys in any case, blanks in brackets")
        << Bytes("[test]\r\n[ opis ]  x  \r\n  [tytu\xB3]y\r\n[Test_Koniec]\r\n") << false << true;
    QTest::newRow("no key at all") << Bytes("notatki\r\n[zakupy]mleko\r\n") << true << false;
    QTest::newRow("lines after the end")
        << DefaultTestFile + Bytes("[TYTU\xA3]po ko\xF1""cu\r\n\0\0") << false << true;

    QTest::newRow("a second questions block replaces the first")
        << QByteArray(DefaultTestFile).replace("[TEST_KONIEC]", "[ILE_PYTA\xD1]1\r\n[PYTANIE]\r\n[TRE\x8C\xC6_PYTANIA]drugie\r\n"
                                                                "[PYTANIA_KONIEC]\r\n[TYTU\xA3]nowy\r\n[TEST_KONIEC]")
        << false << true;
    // 19 is the length of the answers' closing key, so the second block goes in right after it,
    // before its CR LF.
    const qsizetype firstAnswersEnd = DefaultTestFile.indexOf("[ODPOWIEDZI_KONIEC]") + 19;
    QTest::newRow("a second answers block replaces the first")
        << QByteArray(DefaultTestFile).insert(firstAnswersEnd, "\r\n[ILE_ODPOWIEDZI]1\r\n[ODPOWIED\x8F]\r\n"
                                                                "[TRE\x8C\xC6_ODPOWIEDZI]x\r\n[ODPOWIEDZI_KONIEC]")
        << false << true;

    // Where the piece reader refills.
    constexpr qsizetype MiB = 1024 * 1024;
    // The CR lands on the last byte of the first piece and its LF on the first byte of the next.
    QTest::newRow("CR LF across pieces") << WithLineEndAt(DefaultTestFile, MiB - 1) << false << true;
    // Here the whole line end starts the second piece.
    QTest::newRow("CR LF after a piece") << WithLineEndAt(DefaultTestFile, MiB) << false << true;
    QTest::newRow("CR ends a piece") << WithLineEndAt(cr, MiB - 1) << false << true;
    QTest::newRow("LF CR across pieces") << WithLineEndAt(lfCr, MiB - 1) << false << true;
    // 3 MiB + 5 makes the question's line span more than three pieces.
    QTest::newRow("a line longer than the pieces") << WithLineEndAt(DefaultTestFile, 3 * MiB + 5) << false << true;
    QByteArray lateZero = WithLineEndAt(DefaultTestFile, 2 * MiB);
    // 2 MiB - 7 is inside the padding, so the zero byte falls in the second piece, before the line
    // end at 2 MiB.
    lateZero.insert(2 * MiB - 7, '\0');
    QTest::newRow("zero byte in a later piece") << lateZero << true << true;
    QTest::newRow("last line ends with the first piece") << WithLineEndAt(DefaultTestFile.chopped(2), MiB) << false << true;
}

void tst_FastPaths::readerMatchesLineReader()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, failed);
    QFETCH(bool, keyFound);

    TTest byLines;
    std::vector<std::string> lineMessages;
    // Splitting the whole file into lines and reading them gives the reference result.
    byLines.LoadFromLines(SplitLines(file.toStdString()),
                          [&lineMessages](const std::string& message) { lineMessages.push_back(message); });
    TTest byBytes;
    std::vector<std::string> byteMessages;
    const TReadOutcome outcome = byBytes.LoadFromBytes(
        std::string_view(file.constData(), size_t(file.size())),
        [&byteMessages](const std::string& message) { byteMessages.push_back(message); });

    TTest byPieces;
    std::vector<std::string> pieceMessages;
    TMemorySource source(file);
    const TReadOutcome pieceOutcome = byPieces.LoadFromSource(
        source, [&pieceMessages](const std::string& message) { pieceMessages.push_back(message); });

    // All three readers must give the same test, messages and outcome, whatever the row expects.
    QCOMPARE(Describe(byBytes), Describe(byLines));
    QCOMPARE(byteMessages, lineMessages);
    QCOMPARE(Describe(byPieces), Describe(byLines));
    QCOMPARE(pieceMessages, lineMessages);
    QCOMPARE(pieceOutcome.Failed, outcome.Failed);
    QCOMPARE(pieceOutcome.StoppedAtLine, outcome.StoppedAtLine);
    QCOMPARE(pieceOutcome.KeyFound, outcome.KeyFound);
    QCOMPARE(outcome.Failed, failed);
    // A failing read reports exactly one message, and a good one none.
    QCOMPARE(byteMessages.size(), size_t(failed ? 1 : 0));
    if (failed)
        QCOMPARE(byteMessages.front(), "B\xB3\xB9" "d w linii " + std::to_string(outcome.StoppedAtLine));
    QCOMPARE(outcome.KeyFound, keyFound);
}

void tst_FastPaths::writerMatchesLineWriter_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<int>("questions");

    QTest::newRow("plain") << QByteArray("Tytu\xB3") << 1;
    // Each kind of line break inside a value: CR LF, LF, CR and LF CR.
    QTest::newRow("line breaks in a value") << Bytes("a\r\nb\nc\rd\n\re") << 2;
    QTest::newRow("zero byte in a value") << Bytes("a\0b") << 1;
    QTest::newRow("value ending in CR") << Bytes("a\r") << 1;
    // The title's value starts at byte 15 of the file: this CR LF ends the
    // first piece and starts the next, after controls that are no breaks.
    QTest::newRow("controls, a break across pieces") << QByteArray(65518, 'x') + Bytes("\t\x0b\r\n\x0c") << 1;
    QTest::newRow("empty test") << QByteArray() << 0;
    // Many pieces, and lines far longer than one piece.
    QTest::newRow("many questions") << QByteArray(70000, 'x') << 3000;
}

void tst_FastPaths::writerMatchesLineWriter()
{
    QFETCH(QByteArray, title);
    QFETCH(int, questions);

    TTest test;
    test.Title = title.toStdString();
    // A description with a CR LF inside it, and a range description that is a single zero byte.
    test.Description = "opis\r\nw dw\xF3""ch liniach";
    TScoreRange* range = test.AddRange();
    range->LowerBound = "0";
    range->Description = std::string("\0", 1);
    for (int i = 0; i < questions; ++i)
        test.AddQuestion()->Text += " " + std::string(size_t(i % 50), 'q');
    // A count below the records held writes only what it counts.
    if (questions > 1)
        test.QuestionCount = questions - 1;

    TCollectingSink sink;
    test.SaveToSink(sink);
    // The pieces joined must equal the line writer's bytes exactly.
    QCOMPARE(sink.pieces.join(), SavedBytes(test));
    // Whole pieces of 64 KiB, as the stamp's hash takes them, the last
    // one shorter but never empty.
    for (qsizetype i = 0; i + 1 < sink.pieces.size(); ++i)
        QCOMPARE(sink.pieces[i].size(), 64 * 1024);
    if (!sink.pieces.isEmpty())
        QVERIFY(!sink.pieces.last().isEmpty() && sink.pieces.last().size() <= 64 * 1024);

    // And through a file, with the stamp of what was written.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = folder.filePath("a.test").toStdString();
    // SaveTestToFile returns the stamp of what it wrote; it must match a fresh read of the file
    // and the hash of its bytes.
    const TFileStamp stamp = SaveTestToFile(path, test);
    const TFileBytes written = LoadBytesFromFile(path);
    QCOMPARE(QByteArray(written.View().data(), qsizetype(written.View().size())), SavedBytes(test));
    QVERIFY(stamp == written.Stamp);
    QCOMPARE(stamp.Hash, HashOfBytes(written.View()));
}

void tst_FastPaths::contentHashFollowsWhatAReaderSees()
{
    TTest test;
    test.LoadFromBytes(std::string_view(DefaultTestFile.constData(), size_t(DefaultTestFile.size())),
                       [](const std::string&) { QFAIL("no reading error expected"); });
    // The hash of the test just as the reader built it.
    const uint64_t asRead = test.ContentHash();

    // Blanks at a line's end are dropped by the reader: no difference.
    test.Description = " ";
    QCOMPARE(test.ContentHash(), asRead);
    // A tab and a space added after an answer's text also leave the hash unchanged.
    test.Questions[0]->Answers[2]->Text += "\t ";
    QCOMPARE(test.ContentHash(), asRead);

    // Each change on a fresh copy of the test as read.
    const auto differs = [&asRead](const std::function<void(TTest&)>& change) {
        TTest changed;
        changed.LoadFromBytes(std::string_view(DefaultTestFile.constData(), size_t(DefaultTestFile.size())),
                              [](const std::string&) {});
        change(changed);
        return changed.ContentHash() != asRead;
    };
    // With no change the hash must be the same, so a hash stays stable across separate reads.
    QVERIFY(!differs([](TTest&) {}));
    // " x" differs where " " did not: only blanks at a line's end are dropped.
    QVERIFY(differs([](TTest& t) { t.Description = " x"; }));
    QVERIFY(differs([](TTest& t) { t.Title += "a"; }));
    QVERIFY(differs([](TTest& t) { t.Questions[0]->Answers[0]->Score = 0; }));
    QVERIFY(differs([](TTest& t) { t.Questions[0]->Answers[1]->Text = "\xB9"; }));
    QVERIFY(differs([](TTest& t) { t.Ranges[1]->LowerBound = "61"; }));
    QVERIFY(differs([](TTest& t) { t.AddQuestion(); }));
    QVERIFY(differs([](TTest& t) { t.DeleteQuestion(0); }));
    QVERIFY(differs([](TTest& t) { t.Percentage = false; }));
}

void tst_FastPaths::hashesSeeEveryByte_data()
{
    // Each length takes another way through the hashes.
    QTest::addColumn<int>("size");
    // Sizes on either side of multiples of 16 up to 97, plus one long text.
    for (const int size : {1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 96, 97, 1000})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void tst_FastPaths::hashesSeeEveryByte()
{
    QFETCH(int, size);
    std::string text(size_t(size), '\0');
    // Letters cycling through a to z, so bytes at different places differ.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    const auto fields = [](std::initializer_list<std::string_view> texts) {
        TFieldHash hash;
        for (const std::string_view t : texts)
            hash.Add(t);
        return hash.Result();
    };
    const uint64_t whole = FastHash(text);
    const uint64_t asField = fields({text});
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        // XOR with 0x20 flips one bit, the case of a letter.
        changed[i] = char(changed[i] ^ 0x20);
        QVERIFY2(FastHash(changed) != whole, qPrintable(QString("byte %1").arg(i)));
        QVERIFY2(fields({changed}) != asField, qPrintable(QString("byte %1").arg(i)));
    }
    // Long inputs go by in stripes of 64 bytes: two that change places count.
    if (text.size() >= 128)
        QVERIFY(FastHash(text.substr(64, 64) + text.substr(0, 64) + text.substr(128)) != whole);
    // A trailing zero byte counts, and where one text ends and the next begins.
    QVERIFY(FastHash(text + '\0') != whole);
    QVERIFY(fields({text + '\0'}) != asField);
    const std::string_view view(text);
    // Both calls hash the same bytes, split differently, so only the field boundary differs.
    QVERIFY(fields({view.substr(0, 1), view.substr(1)}) != fields({view.substr(0, 0), view}));
    // An extra empty field must change the result.
    QVERIFY(fields({view, {}}) != asField);
}

void tst_FastPaths::loadedBytesAndStampDescribeTheFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("changedAt");
    // Past the first read, which is sized by the file, and past one hash
    // piece; a large file is hashed in two halves at once.
    QTest::newRow("small") << 200000 << 100;
    // 3 << 20 is 3 MiB; the change goes near the start, and in the next row near the end.
    QTest::newRow("large, change in the first half") << (3 << 20) << 100;
    QTest::newRow("large, change in the second half") << (3 << 20) << (3 << 20) - 100;
}

void tst_FastPaths::loadedBytesAndStampDescribeTheFile()
{
    QFETCH(int, size);
    QFETCH(int, changedAt);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("a.test");
    // size 'a' bytes, then a zero byte, 'b' and CR LF, so the file has size + 4 bytes.
    const QByteArray content = QByteArray(size, 'a') + Bytes("\0b\r\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const TFileBytes bytes = LoadBytesFromFile(path.toStdString());
    QCOMPARE(QByteArray(bytes.View().data(), qsizetype(bytes.View().size())), content);
    QCOMPARE(bytes.Stamp.Size, uint64_t(content.size()));
    QCOMPARE(bytes.Stamp.Hash, HashOfBytes(bytes.View()));
    // The stamp just taken must match the file as it is.
    QCOMPARE(CompareFileWithStamp(path.toStdString(), bytes.Stamp), TFileState::AsStamped);

    // The same size and time with other bytes: told apart by the hash.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(changedAt));
    // One 'a' becomes 'c', so the size stays the same.
    QCOMPARE(file.write("c"), qint64(1));
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The file is reopened to set the old modification time again after the write, so only the
    // hash can tell the files apart.
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(QFileInfo(path).size(), content.size());
    QCOMPARE(CompareFileWithStamp(path.toStdString(), bytes.Stamp), TFileState::Changed);

    QVERIFY(QFile::remove(path));
    // Once the file is removed, the same stamp must report Missing.
    QCOMPARE(CompareFileWithStamp(path.toStdString(), bytes.Stamp), TFileState::Missing);
}

void tst_FastPaths::fileReaderStampsTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("file");
    constexpr qsizetype MiB = 1024 * 1024;
    // A 3 MiB line in the question's text, so the file spans several pieces.
    const QByteArray large = WithLineEndAt(DefaultTestFile, 3 * MiB);
    QByteArray zero = large;
    // Byte 100 is in the file's first lines, so reading stops with most of the file unread.
    zero.insert(100, '\0');
    QTest::newRow("empty") << QByteArray();
    // Cut to exactly 2 MiB, so the file ends where the padded line's end would have been.
    QTest::newRow("whole pieces") << WithLineEndAt(DefaultTestFile, 2 * MiB).left(2 * MiB);
    QTest::newRow("read to the end") << large;
    QTest::newRow("error in the head, much left unread")
        << QByteArray(large).replace("[ROZMIAR_CZCIONKI]14", "[ROZMIAR_CZCIONKI]x");
    QTest::newRow("zero byte early") << zero;
    QTest::newRow("lines past the test's end") << DefaultTestFile + QByteArray(2 * MiB, 'y');
}

void tst_FastPaths::fileReaderStampsTheWholeFile()
{
    QFETCH(QByteArray, file);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = folder.filePath("a.test").toStdString();
    QVERIFY(WriteWhole(path, file));

    TReading read;
    TFileStamp stamp;
    ReadFromFile(path, stamp, read);
    const TFileBytes whole = LoadBytesFromFile(path);
    // The stamp covers the whole file even when reading stopped early or found an error.
    QVERIFY(stamp == whole.Stamp);
    QCOMPARE(CompareFileWithStamp(path, stamp), TFileState::AsStamped);

    TReading fromBytes;
    ReadFromBytes(whole.View(), fromBytes);
    QCOMPARE(Describe(read.Test), Describe(fromBytes.Test));
    QCOMPARE(read.Messages, fromBytes.Messages);
    QCOMPARE(read.Outcome.StoppedAtLine, fromBytes.Outcome.StoppedAtLine);

    // A missing path throws std::runtime_error, and a folder throws TNotRegularFileError.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             LoadTestFromFile(path + "-missing", read.Test, stamp, [](const std::string&) {}));
    QVERIFY_THROWS_EXCEPTION(TNotRegularFileError,
                             LoadTestFromFile(folder.path().toStdString(), read.Test, stamp, [](const std::string&) {}));
}

void tst_FastPaths::largeFileReadsAsInOnePass_data()
{
    // A large file is read from its start and from its middle at once, and
    // the two are joined at the first question line after the middle: every
    // row puts something there or on either side that the join must get right.
    QTest::addColumn<QByteArray>("file");
    // 1800 questions of over 1000 bytes each make a file past 2 MiB.
    const QByteArray file = ManyQuestions(1800);
    QVERIFY(file.size() > 2 * 1024 * 1024);

    QTest::newRow("questions") << file;
    QTest::newRow("LF") << QByteArray(file).replace("\r\n", "\n");
    QTest::newRow("CR") << QByteArray(file).replace("\r\n", "\r");
    // A question key right after each answer count, inside the answers.
    QTest::newRow("question lines inside answers")
        << QByteArray(file).replace("[ILE_ODPOWIEDZI]3\r\n", "[ILE_ODPOWIEDZI]3\r\n[PYTANIE]\r\n");
    QTest::newRow("keys in lower case, blanks in brackets") << QByteArray(file).replace("[PYTANIE]", "[ pytanie ] ");
    QTest::newRow("error in the first half")
        << ReplacedAfter(file, 0.25, "[PUNKTACJA_ODPOWIEDZI]0", "[PUNKTACJA_ODPOWIEDZI]x");
    QTest::newRow("error in the second half")
        << ReplacedAfter(file, 0.75, "[PUNKTACJA_ODPOWIEDZI]0", "[PUNKTACJA_ODPOWIEDZI]x");
    QTest::newRow("ends in the second half") << file.left(LineStartAfter(file, 0.75));
    QTest::newRow("zero byte in the first half") << QByteArray(file).insert(LineStartAfter(file, 0.25), '\0');
    QTest::newRow("zero byte in the second half") << QByteArray(file).insert(LineStartAfter(file, 0.75), '\0');
    QTest::newRow("fields and questions after the questions")
        << QByteArray(file).replace("[TEST_KONIEC]", "[TYTU\xA3]po pytaniach\r\n[ILE_PYTA\xD1]1\r\n[PYTANIE]\r\n"
                                                    "[TRE\x8C\xC6_PYTANIA]ostatnie\r\n[PYTANIA_KONIEC]\r\n[TEST_KONIEC]");
    // 100000 question lines after the end key, so the test ends long before the middle of the
    // file.
    QTest::newRow("test ends before the middle")
        << DefaultTestFile + QByteArray("[PYTANIE]\r\n[TRE\x8C\xC6_PYTANIA]po ko\xF1" "cu\r\n").repeated(100000);
}

void tst_FastPaths::largeFileReadsAsInOnePass()
{
    QFETCH(QByteArray, file);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = folder.filePath("a.test").toStdString();
    // Lengthening the title moves the rest past the middle, which stays: in
    // steps of about a tenth of a question, the middle falls on each of its
    // lines in turn.
    const qsizetype titleEnd = file.indexOf("\n", file.indexOf("[TYTU")) - 1;
    // Ten runs, shifting by 0, 130, and so on up to 1170 bytes.
    for (int shift = 0; shift < 1300; shift += 130) {
        const QByteArray shifted = QByteArray(file).insert(titleEnd, QByteArray(shift, 't'));
        QVERIFY(WriteWhole(path, shifted));

        TReading read;
        TFileStamp stamp;
        ReadFromFile(path, stamp, read);
        TReading inOnePass;
        ReadFromBytes(std::string_view(shifted.constData(), size_t(shifted.size())), inOnePass);
        QCOMPARE(Describe(read.Test), Describe(inOnePass.Test));
        QCOMPARE(read.Messages, inOnePass.Messages);
        QCOMPARE(read.Outcome.Failed, inOnePass.Outcome.Failed);
        QCOMPARE(read.Outcome.StoppedAtLine, inOnePass.Outcome.StoppedAtLine);
        QCOMPARE(read.Outcome.KeyFound, inOnePass.Outcome.KeyFound);
        // The stamp from the file reader must match the stamp of the whole file on disk.
        QVERIFY(stamp == LoadBytesFromFile(path).Stamp);
    }
}

QTEST_GUILESS_MAIN(tst_FastPaths)
#include "tst_fastpaths.moc"
