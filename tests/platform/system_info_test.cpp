/*
 * Checks how the machine's memory size and processor count are read. Fixed meminfo texts go
 * through the parser row by row, while the live calls are held to loose bounds, since their values
 * depend on the machine. Where no usable size is found, the answer is an empty optional and not
 * zero.
 */
#include "platform/system/system_info.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Lets Qt Test keep this type in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(std::optional<double>)

class SystemInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryComesFromTheMemTotalLine_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<std::optional<double>>("gib");

        // 16777216 kB divided by 1024 twice is 16 GiB.
        QTest::newRow("16 GiB") << QByteArray("MemTotal:       16777216 kB\nMemFree:         1000 kB\n") << std::optional<double>(16.0);
        QTest::newRow("not the first line") << QByteArray("Foo: 1 kB\nMemTotal: 3145728 kB\n") << std::optional<double>(3.0);
        QTest::newRow("no MemTotal") << QByteArray("MemFree: 1000 kB\n") << std::optional<double>();
        QTest::newRow("another unit") << QByteArray("MemTotal: 16 GB\n") << std::optional<double>();
        QTest::newRow("not a number") << QByteArray("MemTotal: lots kB\n") << std::optional<double>();
        QTest::newRow("negative") << QByteArray("MemTotal: -5 kB\n") << std::optional<double>();
        QTest::newRow("zero") << QByteArray("MemTotal: 0 kB\n") << std::optional<double>();
        QTest::newRow("empty") << QByteArray() << std::optional<double>();
    }

    void memoryComesFromTheMemTotalLine()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(std::optional<double>, gib);
        const std::optional<double> read = SystemInfo::memTotalGiB(meminfo);
        // Compared first: a mismatch leaves the test here, so the dereference below happens only
        // when both hold a value.
        QCOMPARE(read.has_value(), gib.has_value());
        if (gib)
            QCOMPARE(*read, *gib);
    }

    void thisMachineHasMemoryAndProcessors()
    {
        QVERIFY(SystemInfo::processorCount() >= 1);
        const std::optional<double> memory = SystemInfo::totalMemoryGiB();
        QVERIFY(memory);
        QVERIFY(*memory > 0);
    }

    void anUnreadableFileGivesNone()
    {
        QTemporaryDir dir;
        // The folder is new and empty, so this path surely does not exist.
        QVERIFY(!SystemInfo::totalMemoryGiB(dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(SystemInfoTest)
#include "system_info_test.moc"
