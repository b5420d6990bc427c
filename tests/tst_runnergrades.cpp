// A test of four-answer questions graded on a 1–6 school scale, taken in
// the runner: every answer A–D is offered, and the grade of the band the
// result falls in is shown and stored in the results file's "Ocena".
#include "FakeRunnerPrompts.h"
#include "TestSupport.h"

#include "model/Answers.h"
#include "model/GradeScale.h"
#include "runner/TRunner.h"
#include "text/Cp1250.h"

#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// With four questions each right answer is worth 25 %, which the expected percent column (right *
// 25) and the row names rely on.
constexpr int kQuestions = 4;

// Question n's correct answer: A, B, C, D in turn.
int Correct(int n)
{
    // Cycles A, B, C, D as 0 to 3, so with kQuestions at 4 each letter is the correct answer of
    // exactly one question.
    return n % 4;
}

void WriteGradedTest(const QString& path)
{
    TTest test;
    test.Title = ToCp1250(QStringLiteral("Kartkówka"));
    test.FontSize = 14;
    for (int n = 0; n < kQuestions; ++n) {
        TQuestion* question = test.AddQuestion();
        question->Text = ToCp1250(QStringLiteral("Pytanie %1").arg(n + 1));
        AppendAnswer(*question);
        for (int a = 0; a < 4; ++a)
            question->GetAnswer(a)->Text = ToCp1250(QStringLiteral("Odpowiedź %1").arg(QChar(u'A' + a)));
        SetCorrectAnswer(*question, Correct(n));
    }
    // A non-empty result from ApplyGradeScale aborts the whole run, because no row can be checked
    // without a scale. The expected grades in the data rows follow from the ranges of preset 1.
    if (!ApplyGradeScale(test, GradePresets()[1].Ranges, true).empty())
        qFatal("the preset is no scale");
    TLines lines;
    test.SaveToLines(lines);
    // encodeName converts the path to the file system's 8-bit encoding for the std::string API, so
    // the "ó" in the file name survives.
    SaveLinesToFile(QFile::encodeName(path).toStdString(), lines);
}

} // namespace

class tst_RunnerGrades : public QObject
{
    Q_OBJECT

private slots:
    void gradeOfTheBand_data();
    void gradeOfTheBand();
};

void tst_RunnerGrades::gradeOfTheBand_data()
{
    // The first `right` questions get their correct letter and the rest a wrong one, so the score
    // is exactly `right` of 4.
    QTest::addColumn<int>("right");  // answered right, the rest wrong
    QTest::addColumn<QString>("grade");

    QTest::newRow("4 of 4: 100 %") << 4 << "celujący (6)";
    // 3 right of 4 gives 75 %, which must fall in the band graded "dobry (4)".
    QTest::newRow("3 of 4: 75 %") << 3 << "dobry (4)";
    QTest::newRow("2 of 4: 50 %") << 2 << "dostateczny (3)";
    QTest::newRow("1 of 4: 25 %") << 1 << "niedostateczny (1)";
}

void tst_RunnerGrades::gradeOfTheBand()
{
    QFETCH(int, right);
    QFETCH(QString, grade);

    QTemporaryDir dir;
    FakeRunnerPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("Kartkówka.test"));
    WriteGradedTest(path);
    TRunner runner;
    runner.show();
    runner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&runner));
    // Uses qFatal because QVERIFY returns void and cannot sit in a lambda that returns a widget. A
    // missing widget therefore stops the run instead of failing one row.
    const auto child = [&runner](const QString& name) {
        auto* widget = runner.findChild<QWidget*>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    };

    QVERIFY(runner.OpenTest(path));
    TypeText(child(QStringLiteral("edtName")), QStringLiteral("Ola Nowak"));
    TypeText(child(QStringLiteral("edtClass")), QStringLiteral("2a"));
    QTest::mouseClick(child(QStringLiteral("imgStart")), Qt::LeftButton);
    QCOMPARE(runner.ScreenIndex(), int(TRunner::QuestionScreen));
    for (int n = 0; n < kQuestions; ++n) {
        QTest::mouseClick(child(QStringLiteral("btnQuestion%1").arg(n + 1)), Qt::LeftButton);
        QCOMPARE(child(QStringLiteral("answers"))->findChildren<QRadioButton*>().size(), 4);
        // A wrong answer is the next letter, wrapping at D. For example, with right 3 and n 3,
        // Correct gives 3 (D), and (3 + 1) % 4 gives 0, so A is pressed.
        const int chosen = n < right ? Correct(n) : (Correct(n) + 1) % 4;
        // Key_A to Key_D are consecutive key codes, so Key_A + chosen presses the letter of the
        // chosen answer in the focused widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + chosen));
    }
    // Queued before the click, so the confirmation that finishing raises is answered yes and the
    // result screen follows.
    prompts.confirmAnswers = {true};
    QTest::mouseClick(child(QStringLiteral("imgFinishTest")), Qt::LeftButton);
    QCOMPARE(runner.ScreenIndex(), int(TRunner::ResultScreen));

    QCOMPARE(static_cast<QLabel*>(child(QStringLiteral("lblVerdict")))->text(), grade);
    const QString csv = QString::fromUtf8(ReadBytes(runner.ResultsPath()));
    // For right 2 this expects ";Ola Nowak;2a;2;4;50;dostateczny (3);": name, class, right
    // answers, question count, percent and grade.
    const QString tail = QStringLiteral(";Ola Nowak;2a;%1;4;%2;%3;").arg(right).arg(right * 25).arg(grade);
    QVERIFY2(csv.contains(tail), qPrintable(csv));
    prompts.confirmAnswers = QList<bool>(4, true);
}

QTEST_MAIN(tst_RunnerGrades)
#include "tst_runnergrades.moc"
