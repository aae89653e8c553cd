#include "core/auth/constant_time.h"

#include <QTest>

class ConstantTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comparesWholeInputs_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << "Ab3xYz" << "Ab3xYz" << true;
        QTest::newRow("both empty") << "" << "" << true;
        QTest::newRow("last differs") << "Ab3xYz" << "Ab3xYy" << false;
        QTest::newRow("first differs") << "Ab3xYz" << "bb3xYz" << false;
        QTest::newRow("prefix") << "Ab3xY" << "Ab3xYz" << false;
        QTest::newRow("case") << "abc" << "ABC" << false;
        QTest::newRow("beyond ASCII") << "風x" << "風y" << false;
    }

    void comparesWholeInputs()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, equal);
        QCOMPARE(constantTimeEquals(left, right), equal);
        QCOMPARE(constantTimeEquals(right, left), equal);
        QCOMPARE(constantTimeEquals(left.toUtf8(), right.toUtf8()), equal);
    }
};

QTEST_GUILESS_MAIN(ConstantTimeTest)
#include "constant_time_test.moc"
