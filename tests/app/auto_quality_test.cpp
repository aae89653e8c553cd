#include "app/performance/auto_quality.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Quality)

class AutoQualityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMachineChoosesTheMode_data()
    {
        QTest::addColumn<int>("processors");
        QTest::addColumn<std::optional<double>>("memory");
        QTest::addColumn<Quality>("mode");

        QTest::newRow("2 processors, 32 GiB") << 2 << std::optional<double>(32) << Quality::Lite;
        QTest::newRow("4 processors, 16 GiB") << 4 << std::optional<double>(16) << Quality::Balanced;
        QTest::newRow("3 processors, 16 GiB") << 3 << std::optional<double>(16) << Quality::Balanced;
        QTest::newRow("8 processors, 6 GiB") << 8 << std::optional<double>(6) << Quality::Balanced;
        QTest::newRow("8 processors, 6.5 GiB") << 8 << std::optional<double>(6.5) << Quality::Full;
        QTest::newRow("5 processors, 8 GiB") << 5 << std::optional<double>(8) << Quality::Full;
        QTest::newRow("8 processors, memory unknown") << 8 << std::optional<double>() << Quality::Full;
        QTest::newRow("4 processors, memory unknown") << 4 << std::optional<double>() << Quality::Balanced;
        QTest::newRow("6 processors, 4 GiB") << 6 << std::optional<double>(4) << Quality::Lite;
        QTest::newRow("6 processors, 4.5 GiB") << 6 << std::optional<double>(4.5) << Quality::Balanced;
        QTest::newRow("1 processor, 64 GiB") << 1 << std::optional<double>(64) << Quality::Lite;
    }

    void theMachineChoosesTheMode()
    {
        QFETCH(int, processors);
        QFETCH(std::optional<double>, memory);
        QFETCH(Quality, mode);
        QCOMPARE(autoQualityFor(processors, memory), mode);
    }

    void namesReadBackExactly()
    {
        for (Quality mode : {Quality::Full, Quality::Balanced, Quality::Lite})
            QCOMPARE(qualityNamed(qualityName(mode)), std::optional<Quality>(mode));
        QCOMPARE(qualityName(Quality::Balanced), QStringLiteral("balanced"));
        QVERIFY(!qualityNamed(QStringLiteral("Lite")));
        QVERIFY(!qualityNamed(QStringLiteral("turbo")));
        QVERIFY(!qualityNamed(QString()));
    }
};

QTEST_GUILESS_MAIN(AutoQualityTest)
#include "auto_quality_test.moc"
