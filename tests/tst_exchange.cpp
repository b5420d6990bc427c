// Export to and import from Moodle XML, GIFT and Aiken: round trips, the
// escaping of every special character, files as platforms write them, and
// input meant to break the readers.
#include "model/Cp1250.h"
#include "model/Exchange.h"

#include <QFile>
#include <QTest>

#include <string>
#include <vector>

// Lets the format enum travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(TExchangeFormat)

namespace {

// One question given in UTF-8 with "\n" line breaks, and its scores.
struct TSampleQuestion
{
    // UTF-8 with "\n" breaks; MakeTest converts it to the model's form.
    std::string Text;
    std::vector<std::string> Answers;
    // Parallel to Answers by index. An answer past the end of Scores scores 0, so {0, 1} over
    // eleven answers makes only the second correct.
    std::vector<int32_t> Scores;
};

// Converts sample text into the model's form, code-page bytes with "\r\n" breaks; "a\nb" becomes
// "a\r\nb". Characters the code page lacks come back as '?', as codePage shows.
std::string Model(const std::string& utf8)
{
    std::string text;
    for (const char c : Utf8ToCp1250(utf8))
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

// Turns model text back for comparison: UTF-8 with every '\r' dropped, so "a\r\nb" gives "a\nb".
std::string Utf8(const std::string& model)
{
    std::string text;
    for (const char c : Cp1250ToUtf8(model)) {
        if (c != '\r')
            text += c;
    }
    return text;
}

// Builds a test in model form, with one question per sample and exactly the sample's answers.
TTest MakeTest(const std::string& title, const std::vector<TSampleQuestion>& questions)
{
    TTest test;
    test.Title = Model(title);
    for (const TSampleQuestion& sample : questions) {
        TQuestion* question = test.AddQuestion();
        question->Text = Model(sample.Text);
        // Whatever answers AddQuestion supplies are dropped, and the count is reset with them, so
        // AnswerCount tracks only the sample's answers; roundTrip checks both.
        question->Answers.clear();
        question->AnswerCount = 0;
        for (size_t i = 0; i < sample.Answers.size(); ++i) {
            TAnswer* answer = question->AddAnswer();
            answer->Text = Model(sample.Answers[i]);
            answer->Score = i < sample.Scores.size() ? sample.Scores[i] : 0;
        }
    }
    return test;
}

// The 0-based answer that scores 1, or -1.
int Correct(const TQuestion& question)
{
    // Walks every answer: a second answer scoring 1 gives -2, and any score other than 0 or 1
    // gives -3. So {0,1,0} gives 1, {1,1,0} gives -2, {2,1,0} gives -3, and {0,0,0} gives -1.
    int correct = -1;
    for (size_t i = 0; i < question.Answers.size(); ++i) {
        if (question.Answers[i]->Score == 1) {
            if (correct >= 0)
                return -2;
            correct = static_cast<int>(i);
        } else if (question.Answers[i]->Score != 0) {
            return -3;
        }
    }
    return correct;
}

// The EXCHANGE_FIXTURES macro names the directory. A missing fixture ends the whole run with
// qFatal instead of failing one row, and the bytes come back unconverted, whatever their encoding.
std::string Fixture(const char* name)
{
    QFile file(QStringLiteral(EXCHANGE_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return file.readAll().toStdString();
}

// Imports into a fresh test and gathers notes as plain strings; hostile calls ImportTest directly
// so it can catch what is thrown.
TTest Imported(const std::string& bytes, TExchangeFormat format, std::vector<std::string>& notes)
{
    TTest test;
    ImportTest(bytes, format, test, notes);
    return test;
}

// Joins notes with '|' so one QCOMPARE shows the whole list. No notes gives an empty string, which
// roundTrip expects.
QString Joined(const std::vector<std::string>& notes)
{
    QStringList list;
    for (const std::string& note : notes)
        list << QString::fromStdString(note);
    return list.join(QLatin1Char('|'));
}

// Every format and whether it keeps line breaks.
void AddFormatRows(const char* name, const TSampleQuestion& sample)
{
    // One row per format, named after the format. The flag is false only for Aiken, whose export
    // turns line breaks into spaces.
    QTest::newRow((std::string("xml: ") + name).c_str()) << TExchangeFormat::MoodleXml << sample << true;
    QTest::newRow((std::string("gift: ") + name).c_str()) << TExchangeFormat::Gift << sample << true;
    QTest::newRow((std::string("aiken: ") + name).c_str()) << TExchangeFormat::Aiken << sample << false;
}

// Replaces each '\n' with one space, so "a\n\nb" becomes "a  b" with two spaces, as the Aiken
// escaping row expects.
std::string Flattened(const std::string& utf8)
{
    std::string line = utf8;
    for (char& c : line)
        c = c == '\n' ? ' ' : c;
    return line;
}

} // namespace

Q_DECLARE_METATYPE(TSampleQuestion)

class TstExchange : public QObject
{
    Q_OBJECT

private slots:
    void codePage_data();
    void codePage();
    void roundTrip_data();
    void roundTrip();
    void moreThanTenAnswersAreLeftOut_data();
    void moreThanTenAnswersAreLeftOut();
    void escaping_data();
    void escaping();
    void exportLayout_data();
    void exportLayout();
    void exportSkips_data();
    void exportSkips();
    void fractionsAndWeights();
    void questionNames_data();
    void questionNames();
    void platformFiles_data();
    void platformFiles();
    void importReports_data();
    void importReports();
    void answerCounts_data();
    void answerCounts();
    void giftGaps_data();
    void giftGaps();
    void hostile_data();
    void hostile();
    void fiftyMegabytes_data();
    void fiftyMegabytes();
};

// Each row holds UTF-8 input, the code-page bytes it must become, and whether IsValidUtf8 accepts
// it.
void TstExchange::codePage_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1250");
    QTest::addColumn<bool>("valid");
    QTest::newRow("polish letters") << QByteArray("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ") << QByteArray(
        "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA5\xCA\xA3\xD1\xD3\x8C\x8F\xAF") << true;
    QTest::newRow("euro and quotes") << QByteArray("€ „x” – …") << QByteArray("\x80 \x84x\x94 \x96 \x85") << true;
    QTest::newRow("outside the code page") << QByteArray("α😀") << QByteArray("??") << true;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QByteArray("??") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???") << false;
    QTest::newRow("cut short") << QByteArray("a\xC5") << QByteArray("a?") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????") << false;
}

void TstExchange::codePage()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1250);
    QFETCH(bool, valid);
    QCOMPARE(QByteArray::fromStdString(Utf8ToCp1250(utf8.toStdString())), cp1250);
    QCOMPARE(IsValidUtf8(utf8.toStdString()), valid);
    // Converts back only when nothing became '?', since that character has lost what it replaced.
    if (valid && !cp1250.contains('?'))
        QCOMPARE(QByteArray::fromStdString(Cp1250ToUtf8(cp1250.toStdString())), utf8);
}

// Each sample is followed by a plain second question in roundTrip, so every reader must also find
// where the sample ends.
void TstExchange::roundTrip_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<TSampleQuestion>("sample");
    QTest::addColumn<bool>("keepsLineBreaks");
    AddFormatRows("plain", {"Ile nóg ma pająk?", {"Sześć", "Osiem", "Dziesięć"}, {0, 1, 0}});
    AddFormatRows("polish letters and euro",
                  {"Zażółć gęślą jaźń – ĄĆĘŁŃÓŚŹŻ za 5 €?", {"„Tak”", "Nie…", "‰ ™ • —"}, {1, 0, 0}});
    // Every character GIFT treats as syntax, both in the question and in the answers.
    AddFormatRows("gift specials", {"a~b=c#d{e}f:g\\h", {"~=#", "{}", ":\\"}, {0, 0, 1}});
    AddFormatRows("xml specials", {"<b>&amp;</b> \"x\" 'y' ]]>", {"a < b", "c > d", "&#65;"}, {1, 0, 0}});
    // Includes a blank line, which in GIFT separates questions, inside the text.
    AddFormatRows("line breaks", {"Pierwszy\ndrugi\n\ntrzeci", {"a\nb", "c", "d"}, {0, 1, 0}});
    AddFormatRows("two answers", {"Tak czy nie?", {"Tak", "Nie"}, {0, 1}});
    AddFormatRows("four answers, last correct", {"Który?", {"1", "2", "3", "4"}, {0, 0, 0, 1}});
    AddFormatRows("six answers", {"Która?", {"a", "b", "c", "d", "e", "f"}, {0, 0, 0, 0, 1, 0}});
    // A leading markup prefix, and "%50%" shaped like a GIFT weight, must come back as plain text.
    AddFormatRows("markup prefix as text", {"[html]<p>nie znacznik</p>", {"%50% procent", "b", "c"}, {1, 0, 0}});
    AddFormatRows("markup prefix in answers", {"Znaczniki", {"[html]<b>x</b>", "[plain]y", "[markdown]z"}, {0, 0, 1}});
    // Lines shaped like Aiken answers and keys, inside texts, must come back as text.
    AddFormatRows("aiken look-alike lines", {"A. to jest pytanie", {"ANSWER: A", "B) b", "x"}, {0, 1, 0}});
}

void TstExchange::roundTrip()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(TSampleQuestion, sample);
    QFETCH(bool, keepsLineBreaks);
    // The title holds a slash and code-page letters. Aiken writes no title, so the title is
    // checked only for the other formats.
    const TTest original = MakeTest("Test ąę / próbny", {sample, {"Drugie", {"x", "y", "z"}, {1, 0, 0}}});
    std::vector<int32_t> skipped;
    const std::string file = ExportTest(original, format, skipped);
    // These samples break no format's rules, so the export may skip nothing.
    QVERIFY(skipped.empty());

    std::vector<std::string> notes;
    const TTest read = Imported(file, format, notes);
    QCOMPARE(Joined(notes), QString());
    QCOMPARE(read.QuestionCount, 2);
    QCOMPARE(read.Questions.size(), size_t(2));
    const TQuestion& question = *read.Questions[0];
    // Aiken loses line breaks, so its expected texts are flattened first.
    const auto expected = [&](const std::string& text) { return keepsLineBreaks ? text : Flattened(text); };
    QCOMPARE(Utf8(question.Text), expected(sample.Text));
    QCOMPARE(question.Answers.size(), sample.Answers.size());
    QCOMPARE(question.AnswerCount, int32_t(sample.Answers.size()));
    for (size_t i = 0; i < sample.Answers.size(); ++i)
        QCOMPARE(Utf8(question.Answers[i]->Text), expected(sample.Answers[i]));
    // Finds the index of the first answer scoring 1; every sample here has one, so the loop stops.
    int correct = 0;
    while (sample.Scores[size_t(correct)] != 1)
        ++correct;
    QCOMPARE(Correct(question), correct);
    // Each imported question gets this single kind and font size 0, whatever the format.
    QCOMPARE(question.Kind, std::string("Jednokrotnego wyboru"));
    QCOMPARE(question.FontSize, 0);
    if (format != TExchangeFormat::Aiken)
        QCOMPARE(Utf8(read.Title), std::string("Test ąę / próbny"));
}

void TstExchange::moreThanTenAnswersAreLeftOut_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<TSampleQuestion>("sample");
    QTest::addColumn<bool>("keepsLineBreaks");
    AddFormatRows("eleven answers",
                  {"Który?", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, {0, 1}});
}

// Eleven answers stay in the exported file, but the import leaves that question out and reports
// its number and count, so only the second question remains.
void TstExchange::moreThanTenAnswersAreLeftOut()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(TSampleQuestion, sample);
    const TTest original = MakeTest("Za dużo", {sample, {"Drugie", {"x", "y"}, {1, 0}}});
    std::vector<int32_t> skipped;
    const std::string file = ExportTest(original, format, skipped);
    QVERIFY(skipped.empty());

    std::vector<std::string> notes;
    const TTest read = Imported(file, format, notes);
    QCOMPARE(Joined(notes), QStringLiteral("Pytanie 1: więcej niż 10 odpowiedzi (11)"));
    QCOMPARE(read.Questions.size(), size_t(1));
    QCOMPARE(Utf8(read.Questions[0]->Text), std::string("Drugie"));
    QCOMPARE(read.Questions[0]->AnswerCount, 2);
}

// Each row holds a format, a question text, and a fragment the exported file must contain.
void TstExchange::escaping_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    const TExchangeFormat xml = TExchangeFormat::MoodleXml;
    const TExchangeFormat gift = TExchangeFormat::Gift;
    const TExchangeFormat aiken = TExchangeFormat::Aiken;
    QTest::newRow("xml &") << xml << "a&b" << "<text>a&amp;b</text>";
    QTest::newRow("xml <") << xml << "a<b" << "<text>a&lt;b</text>";
    QTest::newRow("xml >") << xml << "a>b" << "<text>a&gt;b</text>";
    QTest::newRow("xml \"") << xml << "a\"b" << "<text>a&quot;b</text>";
    // Only the '>' of "]]>" is escaped, which is enough to keep the sequence out of the text.
    QTest::newRow("xml ]]>") << xml << "a]]>b" << "<text>a]]&gt;b</text>";
    // A control byte, which XML text cannot hold, is written as '?'.
    QTest::newRow("xml control byte") << xml << "a\x01" "b" << "<text>a?b</text>";
    QTest::newRow("xml line break") << xml << "a\nb" << "<text>a\nb</text>";
    QTest::newRow("xml polish and euro") << xml << "łódź €" << "<text>łódź €</text>";
    // The GIFT rows match the end of the "::name::" header: a space, the escaped text, then " {".
    QTest::newRow("gift ~") << gift << "a~b" << ":: a\\~b {";
    QTest::newRow("gift =") << gift << "a=b" << ":: a\\=b {";
    QTest::newRow("gift #") << gift << "a#b" << ":: a\\#b {";
    QTest::newRow("gift {") << gift << "a{b" << ":: a\\{b {";
    QTest::newRow("gift }") << gift << "a}b" << ":: a\\}b {";
    QTest::newRow("gift :") << gift << "a:b" << ":: a\\:b {";
    // A backslash is doubled, so text holding backslash-n is written as \\n and cannot be mistaken
    // for an escaped break, which is written \n.
    QTest::newRow("gift backslash") << gift << "a\\b" << ":: a\\\\b {";
    QTest::newRow("gift backslash n") << gift << "a\\nb" << ":: a\\\\nb {";
    QTest::newRow("gift line break") << gift << "a\nb" << ":: a\\nb {";
    QTest::newRow("gift polish and euro") << gift << "łódź €" << ":: łódź € {";
    // "[plain]" is put in front so the reader keeps "[html]" as text.
    QTest::newRow("gift markup prefix") << gift << "[html]x" << ":: [plain][html]x {";
    // Each break becomes a space, so one blank line gives two spaces, and the first answer then
    // starts the next line.
    QTest::newRow("aiken line break") << aiken << "a\nb\n\nc" << "\na b  c\nA. ";
    QTest::newRow("aiken polish and euro") << aiken << "łódź €" << "\nłódź €\nA. ";
}

void TstExchange::escaping()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(QString, text);
    QFETCH(QString, written);
    std::vector<int32_t> skipped;
    // The prepended "\n" lets an Aiken fragment match from the start of the file's first line.
    const std::string file = "\n" + ExportTest(MakeTest("T", {{text.toStdString(), {"x", "y", "z"}, {1, 0, 0}}}),
                                               format, skipped);
    QVERIFY2(file.find(written.toStdString()) != std::string::npos, file.c_str());
}

void TstExchange::exportLayout_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // The whole file is compared byte for byte. A slash in the title is doubled in the category
    // path, where single slashes separate its levels.
    QTest::newRow("xml") << TExchangeFormat::MoodleXml << "Fizyka 1/2" << QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<quiz>\n"
        "  <question type=\"category\">\n"
        "    <category>\n"
        "      <text>$course$/top/Fizyka 1//2</text>\n"
        "    </category>\n"
        "  </question>\n"
        "  <question type=\"multichoice\">\n"
        "    <name>\n"
        "      <text>Ile to jest?</text>\n"
        "    </name>\n"
        "    <questiontext format=\"plain_text\">\n"
        "      <text>Ile to jest?</text>\n"
        "    </questiontext>\n"
        "    <defaultgrade>1</defaultgrade>\n"
        "    <single>true</single>\n"
        "    <shuffleanswers>0</shuffleanswers>\n"
        "    <answernumbering>ABCD</answernumbering>\n"
        "    <answer fraction=\"0\" format=\"plain_text\">\n"
        "      <text>Jeden</text>\n"
        "    </answer>\n"
        "    <answer fraction=\"100\" format=\"plain_text\">\n"
        "      <text>Dwa</text>\n"
        "    </answer>\n"
        "    <answer fraction=\"0\" format=\"plain_text\">\n"
        "      <text>Trzy</text>\n"
        "    </answer>\n"
        "  </question>\n"
        "</quiz>\n");
    // GIFT writes the title as a comment and doubles its slash in the category line.
    QTest::newRow("gift") << TExchangeFormat::Gift << "Fizyka 1/2" << QStringLiteral(
        "// Fizyka 1/2\n"
        "$CATEGORY: Fizyka 1//2\n"
        "\n"
        "::Ile to jest?:: Ile to jest? {~Jeden =Dwa ~Trzy}\n");
    // An empty title still gives the comment line, but no category line.
    QTest::newRow("gift without a title") << TExchangeFormat::Gift << "" << QStringLiteral(
        "// \n"
        "\n"
        "::Ile to jest?:: Ile to jest? {~Jeden =Dwa ~Trzy}\n");
    QTest::newRow("aiken") << TExchangeFormat::Aiken << "Fizyka 1/2" << QStringLiteral(
        "Ile to jest?\n"
        "A. Jeden\n"
        "B. Dwa\n"
        "C. Trzy\n"
        "ANSWER: B\n");
}

void TstExchange::exportLayout()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    // Starts non-empty to show that ExportTest clears the list rather than appending to it.
    std::vector<int32_t> skipped{7};
    const TTest test = MakeTest(title.toStdString(), {{"Ile to jest?", {"Jeden", "Dwa", "Trzy"}, {0, 1, 0}}});
    QCOMPARE(QString::fromStdString(ExportTest(test, format, skipped)), expected);
    QVERIFY(skipped.empty());
}

// Each row gives one question's scores, a format, and part of the reason that question must be
// skipped; an empty reason means it is exported.
void TstExchange::exportSkips_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<std::vector<int32_t>>("scores");
    QTest::addColumn<QString>("reason");
    const TExchangeFormat xml = TExchangeFormat::MoodleXml;
    const TExchangeFormat gift = TExchangeFormat::Gift;
    const TExchangeFormat aiken = TExchangeFormat::Aiken;
    const QString noneRight = QStringLiteral("wymaga co najmniej jednej poprawnej odpowiedzi");
    const QString aikenOne = QStringLiteral("format Aiken wymaga dokładnie jednej poprawnej odpowiedzi");
    QTest::newRow("xml none right") << xml << std::vector<int32_t>{0, 0, 0} << noneRight;
    QTest::newRow("xml only negative") << xml << std::vector<int32_t>{-1, -2, 0} << noneRight;
    QTest::newRow("xml two right") << xml << std::vector<int32_t>{1, 1, 0}
                                   << QStringLiteral("format Moodle XML wymaga jednej najwyżej punktowanej odpowiedzi");
    // Partial credit passes XML and GIFT as long as one answer alone scores highest, here 2.
    QTest::newRow("xml partial credit") << xml << std::vector<int32_t>{2, 1, 0} << QString();
    QTest::newRow("xml one answer") << xml << std::vector<int32_t>{1} << QStringLiteral("co najmniej dwóch odpowiedzi");
    QTest::newRow("gift none right") << gift << std::vector<int32_t>{0, 0, 0} << noneRight;
    QTest::newRow("gift two right") << gift << std::vector<int32_t>{1, 1, 0}
                                    << QStringLiteral("format GIFT wymaga jednej najwyżej punktowanej odpowiedzi");
    QTest::newRow("gift partial credit") << gift << std::vector<int32_t>{2, 1, 0} << QString();
    QTest::newRow("gift arrow in an answer") << gift << std::vector<int32_t>{1, 0, 0, 0}
                                             << QStringLiteral("format GIFT nie pozwala na znaki „->” w odpowiedziach");
    QTest::newRow("aiken none right") << aiken << std::vector<int32_t>{0, 0, 0} << aikenOne;
    QTest::newRow("aiken two right") << aiken << std::vector<int32_t>{1, 1, 0} << aikenOne;
    QTest::newRow("aiken partial credit") << aiken << std::vector<int32_t>{2, 1, 0} << aikenOne;
    // For Aiken a negative score counts as wrong, so one answer scoring 1 is enough.
    QTest::newRow("aiken negative wrong") << aiken << std::vector<int32_t>{-1, 1, 0} << QString();
    // Aiken marks answers with letters, at most 26, so 27 answers are refused even with one
    // correct.
    QTest::newRow("aiken 27 answers") << aiken << [] { std::vector<int32_t> s(27, 0); s[0] = 1; return s; }()
                                      << QStringLiteral("format Aiken mieści najwyżej 26 odpowiedzi");
}

void TstExchange::exportSkips()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(std::vector<int32_t>, scores);
    QFETCH(QString, reason);
    TSampleQuestion odd{"Pytanie", {}, scores};
    // A fourth answer says "->", which only GIFT cannot hold.
    for (size_t i = 0; i < scores.size(); ++i)
        odd.Answers.push_back(i == 3 ? "a -> b" : "odp " + std::to_string(i));
    const TSampleQuestion fine{"Dobre", {"a", "b", "c"}, {1, 0, 0}};
    // The odd question sits second and fourth, and skipped numbers count from 1, giving {2, 4}.
    const TTest test = MakeTest("T", {fine, odd, fine, odd});
    std::vector<int32_t> skipped;
    const std::string file = ExportTest(test, format, skipped);
    // ExportSkipReason must agree with what ExportTest skipped, and give nothing for a fine
    // question.
    const QString why = QString::fromStdString(ExportSkipReason(*test.Questions[1], format));
    if (reason.isEmpty()) {
        QCOMPARE(why, QString());
        QVERIFY(skipped.empty());
    } else {
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(skipped, (std::vector<int32_t>{2, 4}));
    }
    QCOMPARE(QString::fromStdString(ExportSkipReason(*test.Questions[0], format)), QString());
    // What was written reads back as the questions kept.
    std::vector<std::string> notes;
    // Every written question must read back: 4 − 2 = 2 when the odd ones are skipped, 4 otherwise.
    QCOMPARE(size_t(Imported(file, format, notes).QuestionCount), 4 - skipped.size());
}

// Scores {3,1,2,-4}: the best, 3, gets fraction 100 and the others their share of it at five
// decimals, 1/3 as 33.33333 and 2/3 as 66.66667. The negative one gets 0.
void TstExchange::fractionsAndWeights()
{
    const TTest test = MakeTest("T", {{"Q", {"a", "b", "c", "d"}, {3, 1, 2, -4}}});
    std::vector<int32_t> skipped;
    const std::string xml = ExportTest(test, TExchangeFormat::MoodleXml, skipped);
    for (const char* fraction : {"fraction=\"100\"", "fraction=\"33.33333\"", "fraction=\"66.66667\""})
        QVERIFY2(xml.find(fraction) != std::string::npos, fraction);
    QVERIFY(xml.find("fraction=\"0\" format=\"plain_text\">\n      <text>d</text>") != std::string::npos);
    const std::string gift = ExportTest(test, TExchangeFormat::Gift, skipped);
    // In GIFT the best answer takes '=', weighted ones carry %weight%, and a zero-score answer is
    // a plain '~'.
    QVERIFY2(gift.find("{=a ~%33.33333%b ~%66.66667%c ~d}") != std::string::npos, gift.c_str());
    // Partial credit has no place in the program's questions: the best
    // answer alone is correct when read back.
    std::vector<std::string> notes;
    for (const std::string& file : {xml, gift}) {
        // The same notes vector collects both imports, so the check after the loop covers both.
        const TTest read = Imported(file, file == xml ? TExchangeFormat::MoodleXml : TExchangeFormat::Gift, notes);
        QCOMPARE(read.QuestionCount, 1);
        QCOMPARE(Correct(*read.Questions[0]), 0);
    }
    QVERIFY(notes.empty());
}

// Each row holds a question text and the name the XML export must give it.
void TstExchange::questionNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Ile?" << "Ile?";
    // Runs of whitespace, breaks included, collapse to one space, and both ends are trimmed.
    QTest::newRow("line breaks and spaces") << "  Pierwszy\n\n  drugi  " << "Pierwszy drugi";
    // The text is 71 characters. Three groups of 17 with two spaces make 53, and the next word
    // with its space reaches exactly 60, so the word after it is dropped.
    QTest::newRow("whole words up to 60")
        << "Zażółć gęślą jaźń zażółć gęślą jaźń zażółć gęślą jaźń zażółć gęślą jaźń"
        << "Zażółć gęślą jaźń zażółć gęślą jaźń zażółć gęślą jaźń zażółć";
    // A single word longer than 60 is cut at 60 characters; in the UTF-8 output these take 120
    // bytes.
    QTest::newRow("one long word cut at 60") << QString(70, QChar(0x0105)) << QString(60, QChar(0x0105));
    // An empty or blank text falls back to a numbered name.
    QTest::newRow("empty") << "" << "Pytanie 1";
    QTest::newRow("only spaces") << " \n " << "Pytanie 1";
}

void TstExchange::questionNames()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    std::vector<int32_t> skipped;
    const std::string xml = ExportTest(MakeTest("T", {{text.toStdString(), {"a", "b", "c"}, {1, 0, 0}}}),
                                       TExchangeFormat::MoodleXml, skipped);
    QVERIFY2(xml.find("<name>\n      <text>" + name.toStdString() + "</text>") != std::string::npos, xml.c_str());
}

// Each row reads a fixture in a platform's own layout and lists the questions kept and the notes
// for those left out.
void TstExchange::platformFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QString>("title");
    // Each question read: its text, its answers and the correct one's index, "|"-joined.
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("moodle xml") << "moodle-quiz.xml" << TExchangeFormat::MoodleXml << "Komórka i tkanki"
        << QStringList{
               "Które organellum nazywamy centrum energetycznym komórki?\nWybierz jedną odpowiedź."
               "|Jądro komórkowe|Mitochondrium|Rybosom & siateczka|Aparat Golgiego|1",
               "Pierwszy wiersz\ndrugi wiersz|Tak|Nie|0",
               "Cena 5 € < 10 € & „cudzysłów” – łódź|?-helisa|Żółć|Łódź|2"}
        << QStringList{"Pytanie 2: pytanie prawda/fałsz", "Pytanie 3: pytanie z krótką odpowiedzią",
                       "Pytanie 5: pytanie z kilkoma poprawnymi odpowiedziami",
                       "Pytanie 6: pytanie otwarte (esej)", "Pytanie 7: pytanie na dopasowanie",
                       "Pytanie 8: pytanie numeryczne"};
    QTest::newRow("gift") << "platform.gift" << TExchangeFormat::Gift << "Średniowiecze"
        << QStringList{"W którym roku odbył się chrzest Polski?|1025|966|1410|1",
                       "Która stolica była pierwsza: Gniezno czy Kraków?|Kraków|Gniezno|Płock|Poznań|1",
                       "Pierwszą stolicą Polski było _____ według tradycji.|Gniezno|Kraków|Warszawa|0",
                       "Znaki specjalne: ~ = # { } \\ i €|Tak = tak|Nie\nna pewno|Może|0"}
        << QStringList{"Pytanie 3: pytanie prawda/fałsz", "Pytanie 4: pytanie otwarte (esej)",
                       "Pytanie 5: pytanie na dopasowanie", "Pytanie 6: pytanie numeryczne",
                       "Pytanie 7: pytanie z krótką odpowiedzią",
                       "Pytanie 9: pytanie z kilkoma poprawnymi odpowiedziami"};
    QTest::newRow("aiken") << "platform-aiken.txt" << TExchangeFormat::Aiken << ""
        << QStringList{"Który pierwiastek ma symbol Fe?|Fluor|Żelazo|Fosfor|Frans|1",
                       "Ile wynosi 2 + 2 · 2?|8|6|4|1", "Stolica Polski to:|Warszawa|Kraków|Łódź|0"}
        << QStringList{"Pytanie 3: poprawna odpowiedź nie należy do pytania"};
    // A file in the code page rather than UTF-8 must still be read.
    QTest::newRow("aiken in windows-1250") << "windows-1250-aiken.txt" << TExchangeFormat::Aiken << ""
        << QStringList{"Pytanie w Windows-1250: żółw?|Łódź|Tak|Nie|0"} << QStringList{};
}

// Flattens each question read into text, answers and correct index, so one comparison covers the
// whole file.
void TstExchange::platformFiles()
{
    QFETCH(QString, fixture);
    QFETCH(TExchangeFormat, format);
    QFETCH(QString, title);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, notes);
    std::vector<std::string> read;
    const TTest test = Imported(Fixture(qPrintable(fixture)), format, read);
    // Aiken has no title, so its rows expect an empty one.
    QCOMPARE(QString::fromStdString(Utf8(test.Title)), title);
    QStringList got;
    for (const auto& question : test.Questions) {
        QStringList parts{QString::fromStdString(Utf8(question->Text))};
        for (const auto& answer : question->Answers)
            parts << QString::fromStdString(Utf8(answer->Text));
        parts << QString::number(Correct(*question));
        got << parts.join(QLatin1Char('|'));
    }
    QCOMPARE(got, questions);
    // QuestionCount must agree with the list of questions, not only the list's length.
    QCOMPARE(test.QuestionCount, int32_t(questions.size()));
    QCOMPARE(Joined(read), notes.join(QLatin1Char('|')));
}

// Formats each report entry as "number name: reason", the shape the expected lists use.
QStringList Listed(const std::vector<TImportNote>& notes)
{
    QStringList listed;
    for (const TImportNote& note : notes)
        listed << QStringLiteral("%1 %2: %3").arg(note.Number).arg(QString::fromStdString(note.Name),
                                                                   QString::fromStdString(note.Reason));
    return listed;
}

// Skipped lists questions left out. Losses lists questions kept but changed on the way in, joining
// several changes with "; ".
void TstExchange::importReports_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<TExchangeFormat>("format");
    // Each question read: its text, its answers and the correct one's index, "|"-joined.
    QTest::addColumn<QStringList>("questions");
    // "number name: reason"
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("losses");
    // Bold markers stay as text, and characters outside the code page are either spelled out or
    // replaced by '?', each change named in a loss.
    QTest::newRow("gift: markup prefixes, media, limits, characters")
        << "gift-prefixes.gift" << TExchangeFormat::Gift
        << QStringList{"Jakiego koloru jest niebo w pogodny dzień?|niebieskiego|zielonego|**czerwonego**|0",
                       "Co rośliny wytwarzają w fotosyntezie?|tlen i glukozę|azot|dwutlenek węgla|0",
                       "Co przedstawia obraz?|Liść klonu|Płatek róży|0",
                       "Który ptak tak śpiewa?|Słowik|Skowronek|Wróbel|0",
                       "Czy Ziemia krąży wokół Słońca?|Tak|Nie|0",
                       "Ile wynosi pi·r^2 dla r = 1? (bez ?)|około 3,14|dokładnie 3 <= x|0"}
        << QStringList{"5 Jedenaście odpowiedzi: więcej niż 10 odpowiedzi (11)"}
        << QStringList{"3 Liść na obrazku: usunięto obrazy",
                       "4 Śpiew ptaka: usunięto dźwięki i filmy; punktację częściową odpowiedzi (50 %) zamieniono na 0",
                       "7 Pole koła: znaki „∫” zastąpiono przez „?”; zapisano „π” jako „pi”, „²” jako „^2”, "
                       "„≤” jako „<=”"};
    QTest::newRow("aiken: mistakes of hand-written files")
        << "aiken-mistakes.txt" << TExchangeFormat::Aiken
        << QStringList{"Pierwsze poprawne pytanie|Dobra|Zła|0",
                       "Drugie poprawne pytanie|Zła (bez spacji)|Dobra (bez spacji)|1",
                       "Trzecie poprawne pytanie ze znakami > < &|Dobra (< > &)|Zła (< > &)|0"}
        << QStringList{"1 Pytanie, które ma tylko jedną odpowiedź: mniej niż dwie odpowiedzi",
                       "2 A) Odpowiedź, przed którą nie ma pytania: mniej niż dwie odpowiedzi",
                       "4 Pytanie zaczęte i porzucone: brak wiersza „ANSWER:” przed następnym pytaniem"}
        << QStringList{};
    // No question is usable, so the test stays empty and every entry is a skip.
    QTest::newRow("moodle xml: nothing usable")
        << "moodle-nothing-usable.xml" << TExchangeFormat::MoodleXml << QStringList{}
        << QStringList{"1 Prędkość światła: pytanie prawda/fałsz", "2 Zasady dynamiki: pytanie otwarte (esej)",
                       "3 Jednostki: pytanie z kilkoma poprawnymi odpowiedziami",
                       "4 Dwie pełne: pytanie z kilkoma poprawnymi odpowiedziami"}
        << QStringList{};
    // Twelve answers exceed the limit, while ten are kept with the correct one at index 6.
    QTest::newRow("moodle xml: losses and limits")
        << "moodle-losses.xml" << TExchangeFormat::MoodleXml
        << QStringList{"Która rzeka jest zaznaczona na mapie?|Wisła|Odra|0",
                       "Która liczba jest podzielna przez 7?|1|2|3|4|5|6|14|8|9|10|6"}
        << QStringList{"2 Wiele odpowiedzi: więcej niż 10 odpowiedzi (12)"}
        << QStringList{"1 Mapa: usunięto obrazy; punktację częściową odpowiedzi (50 %) zamieniono na 0"};
}

// Uses the overload that fills a structured report rather than a list of strings.
void TstExchange::importReports()
{
    QFETCH(QString, fixture);
    QFETCH(TExchangeFormat, format);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, losses);
    TTest test;
    TImportReport report;
    ImportTest(Fixture(qPrintable(fixture)), format, test, report);
    QStringList got;
    for (const auto& question : test.Questions) {
        QStringList parts{QString::fromStdString(Utf8(question->Text))};
        for (const auto& answer : question->Answers)
            parts << QString::fromStdString(Utf8(answer->Text));
        parts << QString::number(Correct(*question));
        got << parts.join(QLatin1Char('|'));
    }
    QCOMPARE(got, questions);
    QCOMPARE(Listed(report.Skipped), skipped);
    QCOMPARE(Listed(report.Losses), losses);
}

// Builds one minimal question in each format with 2, 3, 10 and 11 answers, the first answer always
// correct.
void TstExchange::answerCounts_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answers");  // of the question read, 0 when left out
    // The first answer gets fraction 100 and the rest 0.
    const auto xml = [](int count) {
        QByteArray file = "<quiz><question type=\"multichoice\"><questiontext format=\"plain_text\"><text>P</text>"
                          "</questiontext>";
        for (int i = 0; i < count; ++i)
            file += "<answer fraction=\"" + QByteArray(i == 0 ? "100" : "0") + "\"><text>o" + QByteArray::number(i)
                    + "</text></answer>";
        return file + "</question></quiz>";
    };
    const auto gift = [](int count) {
        // "=o0" first, then "~oN" for each further answer.
        QByteArray file = "P {=o0";
        for (int i = 1; i < count; ++i)
            file += " ~o" + QByteArray::number(i);
        return file + "}";
    };
    const auto aiken = [](int count) {
        QByteArray file = "P\n";
        // Letters count up from 'A', so 11 answers end at 'K'.
        for (int i = 0; i < count; ++i)
            file += char('A' + i) + QByteArray(". o") + QByteArray::number(i) + "\n";
        return file + "ANSWER: A\n";
    };
    for (const int count : {2, 3, 10, 11}) {
        // Ten is the limit: 10 answers are kept, while 11 leave the question out, shown as 0.
        const int kept = count <= 10 ? count : 0;
        QTest::newRow(qPrintable(QStringLiteral("xml %1").arg(count))) << TExchangeFormat::MoodleXml << xml(count) << kept;
        QTest::newRow(qPrintable(QStringLiteral("gift %1").arg(count))) << TExchangeFormat::Gift << gift(count) << kept;
        QTest::newRow(qPrintable(QStringLiteral("aiken %1").arg(count))) << TExchangeFormat::Aiken << aiken(count) << kept;
    }
}

void TstExchange::answerCounts()
{
    // As many answers as the file gives, none added; beyond ten the
    // question is left out and the report says why.
    QFETCH(TExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, answers);
    TTest test;
    TImportReport report;
    ImportTest(bytes.toStdString(), format, test, report);
    if (answers == 0) {
        QCOMPARE(test.QuestionCount, 0);
        // The report names the question by its text, "P".
        QCOMPARE(Listed(report.Skipped), QStringList{"1 P: więcej niż 10 odpowiedzi (11)"});
        return;
    }
    QCOMPARE(test.QuestionCount, 1);
    QCOMPARE(test.Questions[0]->AnswerCount, answers);
    QCOMPARE(int(test.Questions[0]->Answers.size()), answers);
    // The last answer must read o(n−1), "o9" for ten, so no answer was dropped or added.
    QCOMPARE(QString::fromStdString(Utf8(test.Questions[0]->Answers.back()->Text)),
             QStringLiteral("o%1").arg(answers - 1));
    QCOMPARE(Correct(*test.Questions[0]), 0);
    QVERIFY(report.Skipped.empty());
}

// Each row holds a GIFT question with an answer block in its text, and the text it must read back
// as.
void TstExchange::giftGaps_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("text");
    // A block inside the text becomes a gap of five underscores.
    QTest::newRow("gap in the middle") << QByteArray("Przed {=a ~b} po.") << "Przed _____ po.";
    QTest::newRow("gap first") << QByteArray("{=a ~b} po.") << "_____ po.";
    // A block at the end leaves no gap, and the space before it is trimmed.
    QTest::newRow("gap last") << QByteArray("Przed {=a ~b}") << "Przed";
    // A block alone leaves an empty text, yet still one question.
    QTest::newRow("gap alone") << QByteArray("{=a ~b}") << "";
}

void TstExchange::giftGaps()
{
    QFETCH(QByteArray, question);
    QFETCH(QString, text);
    std::vector<std::string> notes;
    const TTest test = Imported(question.toStdString(), TExchangeFormat::Gift, notes);
    QCOMPARE(test.QuestionCount, 1);
    QCOMPARE(QString::fromStdString(Utf8(test.Questions[0]->Text)), text);
}

// Each row holds a format, the bytes, a fragment of the error thrown (empty when nothing may be
// thrown), and the counts of questions kept and notes.
void TstExchange::hostile_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");  // part of the message thrown; empty: none thrown
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("notes");
    const TExchangeFormat xml = TExchangeFormat::MoodleXml;
    const TExchangeFormat gift = TExchangeFormat::Gift;
    const TExchangeFormat aiken = TExchangeFormat::Aiken;
    const QByteArray good = "<question type=\"multichoice\"><questiontext format=\"plain_text\"><text>Q</text>"
                            "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
                            "<answer fraction=\"0\"><text>b</text></answer></question>";
    // The unclosed element opens on the input's third line, and the message names that line.
    QTest::newRow("xml unclosed element") << xml << QByteArray("<quiz>\n" + good + "\n<question>") << "wiersz 3" << 0 << 0;
    QTest::newRow("xml mismatched tag") << xml << QByteArray("<quiz></question></quiz>") << "nie pasuje" << 0 << 0;
    QTest::newRow("xml cut in a tag") << xml << QByteArray("<quiz><question type=\"multi") << "atrybutu" << 0 << 0;
    QTest::newRow("xml cut in cdata") << xml << QByteArray("<quiz><text><![CDATA[abc") << "CDATA" << 0 << 0;
    QTest::newRow("xml not xml") << xml << QByteArray("Pytanie\nA. b\nANSWER: A") << "poza elementem" << 0 << 0;
    QTest::newRow("xml other root") << xml << QByteArray("<html><body/></html>") << "<quiz>" << 0 << 0;
    QTest::newRow("xml empty") << xml << QByteArray() << "brak elementu" << 0 << 0;
    QTest::newRow("xml bare ampersand") << xml << QByteArray("<quiz>a & b</quiz>") << "&" << 0 << 0;
    // 100 000 nested elements must be refused with an error rather than read.
    QTest::newRow("xml deep nesting") << xml << QByteArray("<quiz>" + QByteArray("<a>").repeated(100000))
                                      << "zagnieżdżone" << 0 << 0;
    // 62 nested levels inside quiz, closed before the question, must still be accepted.
    QTest::newRow("xml nesting just allowed")
        << xml << QByteArray("<quiz>" + QByteArray("<a>").repeated(62) + QByteArray("</a>").repeated(62) + good + "</quiz>")
        << "" << 1 << 0;
    // The entity reference is not resolved; the import fails with a message naming it.
    QTest::newRow("xml billion laughs")
        << xml
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
                      " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                      " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
                      "<quiz><question type=\"essay\"><name><text>&lol3;</text></name></question></quiz>")
        << "&lol3;" << 0 << 0;
    // The reference to an entity declared with SYSTEM likewise fails with its name in the message.
    QTest::newRow("xml external entity")
        << xml
        << QByteArray("<!DOCTYPE quiz [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
                      "<quiz><question type=\"multichoice\"><questiontext><text>&xxe;</text></questiontext>"
                      "</question></quiz>")
        << "&xxe;" << 0 << 0;
    // A comment holding "]" and ">" inside the document type must not end it early; with no entity
    // declared, the question is read.
    QTest::newRow("xml doctype without entities") << xml << QByteArray("<!DOCTYPE quiz [<!-- ] > -->]><quiz>" + good + "</quiz>")
                                                  << "" << 1 << 0;
    // A question with no answers is left out with a note, not an error.
    QTest::newRow("xml question without answers") << xml << QByteArray("<quiz><question type=\"multichoice\"/></quiz>")
                                                  << "" << 0 << 1;
    // Each of these took a pass over the rest of the text per character.
    QTest::newRow("xml html of many unclosed tags")
        << xml << QByteArray("<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
                             + QByteArray("&lt;a").repeated(200000) + "</text></questiontext>"
                             "<answer fraction=\"100\"><text>a</text></answer><answer><text>b</text></answer>"
                             "</question></quiz>")
        << "" << 1 << 0;
    // An element outside any question with many attributes gives neither an error nor a question.
    QTest::newRow("xml many attributes")
        << xml << QByteArray("<quiz><x" + QByteArray(" a=\"1\"").repeated(100000) + "/></quiz>") << "" << 0 << 0;
    // One question must still be read behind 400 000 ampersands of HTML text.
    QTest::newRow("gift many ampersands")
        << gift << QByteArray("[html]" + QByteArray("&").repeated(400000) + ";{=a ~b}") << "" << 1 << 0;
    // A character reference too large for any character is an error naming '&'.
    QTest::newRow("xml huge character reference") << xml << QByteArray("<quiz>&#99999999999;</quiz>") << "&" << 0 << 0;
    // The unclosed brace costs the first question one note, and the second question, after the
    // blank line, is still read.
    QTest::newRow("gift unclosed brace")
        << gift << QByteArray("::a:: Pytanie {=a ~b ~c\n\n::b:: Drugie {=x ~y ~z}\n") << "" << 1 << 1;
    // Each malformed single question in the rows below is left out with one note, and nothing is
    // thrown.
    QTest::newRow("gift unclosed brace at the end") << gift << QByteArray("Pytanie {=a ~b") << "" << 0 << 1;
    QTest::newRow("gift lone closing brace") << gift << QByteArray("Pytanie } =a ~b") << "" << 0 << 1;
    QTest::newRow("gift trailing backslash") << gift << QByteArray("Pytanie {=a ~b\\") << "" << 0 << 1;
    QTest::newRow("gift unclosed name") << gift << QByteArray("::nazwa Pytanie {=a ~b}") << "" << 0 << 1;
    QTest::newRow("gift unclosed weight") << gift << QByteArray("Pytanie {=a ~%50b}") << "" << 0 << 1;
    // Text with no answer block at all throws, while a file of comments alone gives nothing and
    // throws nothing.
    QTest::newRow("gift no braces at all") << gift << QByteArray("Zwykły tekst\n\nI drugi akapit") << "GIFT" << 0 << 0;
    QTest::newRow("gift only comments") << gift << QByteArray("// nic\n// więcej nic\n") << "" << 0 << 0;
    // Two answer blocks in one question leave it out with a note.
    QTest::newRow("gift two gaps") << gift << QByteArray("A {=a ~b} i {=c ~d}") << "" << 0 << 1;
    // A file with no key line at all throws, unlike a file where only the last question is cut
    // short.
    QTest::newRow("aiken no answer line") << aiken << QByteArray("Pytanie\nA. a\nB. b\n") << "Aiken" << 0 << 0;
    // A key line before any question costs one note, and the question after it is still read.
    QTest::newRow("aiken answer line first") << aiken << QByteArray("ANSWER: A\nPytanie\nA. a\nB. b\nANSWER: A\n")
                                             << "" << 1 << 1;
    QTest::newRow("aiken letters out of order") << aiken << QByteArray("Pytanie\nB. a\nA. b\nANSWER: A\n") << "" << 0 << 1;
    QTest::newRow("aiken last question cut") << aiken << QByteArray("P\nA. a\nB. b\nANSWER: B\nQ\nA. a\n") << "" << 1 << 1;
    // A two-letter key is accepted without a note.
    QTest::newRow("aiken key of two letters") << aiken << QByteArray("P\nA. a\nB. b\nANSWER: AB\n") << "" << 1 << 0;
    QTest::newRow("aiken bad key") << aiken << QByteArray("P\nA. a\nB. b\nANSWER: 1\n") << "" << 0 << 1;
    // The stray line starts a new question, so both halves are left out with a note each.
    QTest::newRow("aiken stray line starts a question")
        << aiken << QByteArray("P\nA. a\nxyz\nB. b\nANSWER: B\n") << "" << 0 << 2;
    // Answers marked "A)" with no space after the mark are accepted.
    QTest::newRow("aiken answers without a space after the mark")
        << aiken << QByteArray("Drugie pytanie\nA)Zła\nB)Dobra\nANSWER: B\n") << "" << 1 << 0;
    // The explicit length of 24 keeps the zero byte, where a plain char pointer would end the
    // data; the invalid byte still leaves one question.
    QTest::newRow("aiken invalid utf-8 and zero bytes")
        << aiken << QByteArray("P\xff\x00\nA. a\nB. b\nANSWER: B\n", 24) << "" << 1 << 0;
}

// A row with an error fragment must throw std::runtime_error whose message contains it. A row
// without one must import and give the stated counts.
void TstExchange::hostile()
{
    QFETCH(TExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, questions);
    QFETCH(int, notes);
    TTest test;
    std::vector<std::string> read;
    try {
        ImportTest(bytes.toStdString(), format, test, read);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("nothing thrown, expected ") + error));
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromStdString(e.what());
        QVERIFY2(!error.isEmpty() && message.contains(error), qPrintable(message));
        return;
    }
    QCOMPARE(test.QuestionCount, questions);
    QCOMPARE(test.Questions.size(), size_t(questions));
    QCOMPARE(int(read.size()), notes);
}

void TstExchange::fiftyMegabytes_data()
{
    QTest::addColumn<TExchangeFormat>("format");
    QTest::newRow("xml") << TExchangeFormat::MoodleXml;
    QTest::newRow("gift") << TExchangeFormat::Gift;
    QTest::newRow("aiken") << TExchangeFormat::Aiken;
}

// Splices copies of one exported question between a file's start and end until it passes 50 MiB,
// 52 428 800 bytes.
void TstExchange::fiftyMegabytes()
{
    QFETCH(TExchangeFormat, format);
    // A question with long texts, repeated until the file passes 50 MB: the
    // readers must go through it in one pass, not once per question.
    const std::string words(2000, 'x');
    TTest one = MakeTest("Duży", {{"Pytanie " + words, {"a" + words, "b" + words, "c" + words}, {0, 1, 0}}});
    std::vector<int32_t> skipped;
    const std::string single = ExportTest(one, format, skipped);
    TTest two = MakeTest("Duży", {{"Pytanie " + words, {"a" + words, "b" + words, "c" + words}, {0, 1, 0}},
                                  {"Pytanie " + words, {"a" + words, "b" + words, "c" + words}, {0, 1, 0}}});
    const std::string pair = ExportTest(two, format, skipped);
    // The text of one question: what the second one added.
    const size_t common = [&] {
        // The exports of one and of two questions agree through the first question, and can agree
        // further where the single file's end matches the second question's start. n <
        // single.size() keeps the reading of pair in range, since pair is longer.
        size_t n = 0;
        while (n < single.size() && single[n] == pair[n])
            ++n;
        return n;
    }();
    // Both questions are identical, so the extra byte count taken from the split point is one
    // whole question, shifted by however far the prefix ran on. Repeating that piece and then
    // appending single's remainder still yields whole questions followed by the file's end.
    const std::string question = pair.substr(common, pair.size() - single.size());
    std::string file = pair.substr(0, common);
    // Starts at 1 for the question already in the prefix; each copy adds one.
    size_t count = 1;
    while (file.size() < 50u * 1024 * 1024) {
        file += question;
        ++count;
    }
    // Appends the rest of the single-question file, which closes what the prefix opened.
    file += single.substr(common);
    QVERIFY(file.size() > 50u * 1024 * 1024);
    std::vector<std::string> notes;
    const TTest read = Imported(file, format, notes);
    QVERIFY(notes.empty());
    // Every copy must be read as a question.
    QCOMPARE(size_t(read.QuestionCount), count);
    QCOMPARE(Correct(*read.Questions.back()), 1);
    // The last question must be intact up to its last answer, so nothing was lost at the end of a
    // long file.
    QCOMPARE(read.Questions.back()->Answers[2]->Text, "c" + words);
}

// Only model functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TstExchange)
#include "tst_exchange.moc"
