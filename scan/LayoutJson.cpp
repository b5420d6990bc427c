/*
 * Turns each sheet page's layout into one JSON object with every printed mark, the code's
 * rectangle, each digit box of the student number and each answer box, in millimetres from the
 * top-left corner and rounded to hundredths. Answer boxes carry both the printed question and
 * letter and the test's own question and letter behind them, so a reader can map a printed
 * position back to the test. All pages go into one indented document under a single paper name.
 */
#include "scan/LayoutJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject Rect(const TRectMm& rect)
{
    // Hundredths of a millimetre: 12.3456 becomes 1234.56, rounds to 1235 and is written as 12.35.
    const auto round = [](double value) { return std::round(value * 100.0) / 100.0; };
    return {{QStringLiteral("x"), round(rect.X)}, {QStringLiteral("y"), round(rect.Y)},
            {QStringLiteral("w"), round(rect.W)}, {QStringLiteral("h"), round(rect.H)}};
}

// The object comes by value; x, y, w and h are added to the copy, replacing any keys already so
// named.
QJsonObject With(QJsonObject object, const TRectMm& rect)
{
    const QJsonObject position = Rect(rect);
    for (auto it = position.begin(); it != position.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QString Letter(int index)
{
    return QString(QChar('A' + index));
}

QJsonObject PageJson(const TSheetPage& page)
{
    const TPageLayout layout = LayOutPage(page);
    QJsonArray marks;
    for (const TRectMm& mark : layout.Marks)
        marks.append(Rect(mark));
    QJsonArray student;
    // Positions count from 1, and each reads ten boxes, digits 0 to 9, so every row of
    // layout.Student must hold at least ten rectangles.
    for (size_t position = 0; position < layout.Student.size(); ++position)
        for (int digit = 0; digit < 10; ++digit)
            student.append(With({{QStringLiteral("position"), int(position) + 1},
                                 {QStringLiteral("digit"), digit}},
                                layout.Student[position][size_t(digit)]));
    QJsonArray boxes;
    for (size_t row = 0; row < layout.Boxes.size(); ++row) {
        // Layout rows and page.Questions share one index, so the page needs a question for every
        // row of boxes.
        const TSheetQuestion& question = page.Questions[row];
        for (size_t letter = 0; letter < layout.Boxes[row].size(); ++letter)
            boxes.append(With({{QStringLiteral("question"), page.FirstNumber + int(row)},
                               {QStringLiteral("test_question"), question.TestQuestion + 1},
                               {QStringLiteral("letter"), Letter(int(letter))},
                               {QStringLiteral("test_letter"), Letter(question.Answers[letter])}},
                              layout.Boxes[row][letter]));
    }
    // Group holds a character; taking 'A' off and passing it through Letter gives it back as a
    // one-letter string, 'B' as "B".
    return {{QStringLiteral("page"), page.Page},
            {QStringLiteral("pages"), page.PageCount},
            {QStringLiteral("group"), Letter(page.Group - 'A')},
            {QStringLiteral("copy"), page.Copy},
            {QStringLiteral("marks"), marks},
            {QStringLiteral("code"), Rect(layout.Code)},
            {QStringLiteral("student"), student},
            {QStringLiteral("boxes"), boxes}};
}

} // namespace

QByteArray LayoutJson(const std::vector<TSheetPage>& pages)
{
    QJsonArray list;
    for (const TSheetPage& page : pages)
        list.append(PageJson(page));
    // Only the first page's paper is written, and A4 when there are no pages.
    const QString paper = QString::fromStdString(PaperName(pages.empty() ? TPaper::A4 : pages.front().Paper));
    const QJsonObject root{{QStringLiteral("paper"), paper},
                           {QStringLiteral("unit"), QStringLiteral("mm")},
                           {QStringLiteral("origin"), QStringLiteral("top-left")},
                           {QStringLiteral("pages"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
