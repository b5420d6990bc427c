// The Polish plural rule behind every counted text.
#include "model/PolishPlural.h"

#include <QTest>

#include <string>

class TestPolishPlural : public QObject
{
    Q_OBJECT

private slots:
    void formForCount_data();
    void formForCount();
};

void TestPolishPlural::formForCount_data()
{
    QTest::addColumn<long long>("count");
    QTest::addColumn<QString>("form");
    const QString one = QStringLiteral("pytanie");
    const QString few = QStringLiteral("pytania");
    const QString many = QStringLiteral("pytań");
    const struct
    {
        long long count;
        QString form;
    } rows[] = {
        {0, many},   {1, one},    {2, few},     {3, few},     {4, few},    {5, many},
        {11, many},  {12, many},  {13, many},   {14, many},   {15, many},  {21, many},
        {22, few},   {23, few},   {24, few},    {25, many},   {101, many}, {102, few},
        {111, many}, {112, many}, {114, many},  {122, few},   {1000, many}, {1001, many},
        {1004, few}, {1012, many}, {100000, many}, {-1, one}, {-3, few},   {-12, many},
    };
    for (const auto& row : rows)
        QTest::addRow("%lld", row.count) << row.count << row.form;
}

void TestPolishPlural::formForCount()
{
    QFETCH(long long, count);
    QFETCH(QString, form);
    const std::string chosen =
        PolishPlural<std::string>(count, "pytanie", "pytania", "pytań");
    QCOMPARE(QString::fromStdString(chosen), form);
    QCOMPARE(PolishPlural(count, QStringLiteral("pytanie"), QStringLiteral("pytania"), QStringLiteral("pytań")),
             form);
}

QTEST_APPLESS_MAIN(TestPolishPlural)
#include "tst_polishplural.moc"
