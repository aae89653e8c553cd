#include "app/shell/greeting.h"

#include <QTest>

class GreetingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byTheHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("4 late") << 4 << "Sam" << "Up late, Sam?";
        QTest::newRow("5 morning") << 5 << "Sam" << "Good morning, Sam";
        QTest::newRow("11 morning") << 11 << "Sam" << "Good morning, Sam";
        QTest::newRow("12 afternoon") << 12 << "Sam" << "Good afternoon, Sam";
        QTest::newRow("16 afternoon") << 16 << "Sam" << "Good afternoon, Sam";
        QTest::newRow("17 evening") << 17 << "Sam" << "Good evening, Sam";
        QTest::newRow("21 evening") << 21 << "Sam" << "Good evening, Sam";
        QTest::newRow("22 late") << 22 << "Sam" << "Up late, Sam?";
        QTest::newRow("0 late, no name") << 0 << "" << "Up late?";
        QTest::newRow("morning, no name") << 8 << "" << "Good morning";
    }

    void byTheHour()
    {
        QFETCH(int, hour);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        QCOMPARE(Greeting::withName(name, hour), greeting);
    }
};

QTEST_GUILESS_MAIN(GreetingTest)
#include "greeting_test.moc"
