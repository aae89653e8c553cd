#include "app/shell/ui_scale.h"

#include <QTest>

class UiScaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsBelowTheReferenceAreScaled_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("seen");

        QTest::newRow("1024x768") << QSizeF(1024, 768) << 0.8 << QSizeF(1280, 960);
        QTest::newRow("600x400, the smallest scale") << QSizeF(600, 400) << 0.6 << QSizeF(1000, 400 / 0.6);
        QTest::newRow("1920x1080 unscaled") << QSizeF(1920, 1080) << 1.0 << QSizeF(1920, 1080);
        QTest::newRow("reference size") << QSizeF(1280, 780) << 1.0 << QSizeF(1280, 780);
        QTest::newRow("wide but short") << QSizeF(2560, 624) << 0.8 << QSizeF(3200, 780);
        QTest::newRow("below 768x468") << QSizeF(700, 420) << 0.6 << QSizeF(700 / 0.6, 700.0);
        QTest::newRow("no size yet") << QSizeF(0, 0) << 1.0 << QSizeF(0, 0);
    }

    void windowsBelowTheReferenceAreScaled()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(QSizeF, seen);
        QCOMPARE(UiScale::factorFor(window), scale);
        const QSizeF virtualSize = UiScale::virtualSizeFor(window);
        QVERIFY(qAbs(virtualSize.width() - seen.width()) < 0.5);
        QVERIFY(qAbs(virtualSize.height() - seen.height()) < 0.5);
    }
};

QTEST_GUILESS_MAIN(UiScaleTest)
#include "ui_scale_test.moc"
