#include "ui/kit/paint/welcome_animation_painter.h"
#include "welcome_greeting_run.h"

#include "support/manual_clock.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

QImage frame(double t, const QString &name = QStringLiteral("Sam"), QSize size = QSize(680, 430))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    WelcomeAnimationPainter::paint(painter, QSizeF(size), t, name);
    return image;
}

int paintedPixels(const QImage &image, const QRect &area = QRect())
{
    const QRect box = area.isNull() ? image.rect() : area;
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Pixels where the two frames differ by more than a shade.
int differing(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                    + std::abs(qAlpha(p) - qAlpha(q)) > 12 ? 1 : 0;
        }
    return count;
}

} // namespace

class WelcomeAnimationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingShowsAtTheStartAndFromTheEndOn_data()
    {
        QTest::addColumn<double>("t");
        QTest::newRow("start") << 0.0;
        QTest::newRow("end") << WelcomeAnimationPainter::Duration;
        QTest::newRow("past the end") << 5.0;
        QTest::newRow("before the start") << -1.0;
    }

    void nothingShowsAtTheStartAndFromTheEndOn()
    {
        QFETCH(double, t);
        QCOMPARE(paintedPixels(frame(t)), 0);
    }

    void theSceneTellsItsStory()
    {
        const QSize size(680, 430);
        const double s = std::min(size.width(), size.height()) / 4.0;
        const QPoint centre(size.width() / 2, int(0.42 * size.height()));

        // The backdrop covers the window soon after the start.
        QCOMPARE(paintedPixels(frame(0.5)), size.width() * size.height());

        // The record sits in the ring's middle at 2 s: its dark disc.
        const QRgb record = frame(2.0).pixel(centre + QPoint(int(0.5 * 0.62 * s), 0));
        QVERIFY2(qRed(record) < 90 && qGreen(record) < 90, "the record's disc is dark");

        // From 3.7 s on the greeting stands under the word, and only with a name it grows longer.
        const int wordLine = int(centre.y() + 0.8 * s);
        const QRect greetingArea(0, wordLine + 30, size.width(), size.height() - wordLine - 30);
        const QImage named = frame(3.8, QStringLiteral("Samantha Longname"));
        const QImage plain = frame(3.8, QString());
        QVERIFY(differing(named, plain, greetingArea) > 0);
        QCOMPARE(WelcomeAnimationPainter::greetingText(QString()), QStringLiteral("Welcome to Tallowen"));
        QCOMPARE(WelcomeAnimationPainter::greetingText(QStringLiteral("Sam")), QStringLiteral("Welcome to Tallowen, Sam"));

        // The letters have risen into place by 3.7 s; at 2.9 s none was there yet.
        const QRect wordArea(0, wordLine - 40, size.width(), 60);
        QVERIFY(differing(frame(3.7), frame(2.9), wordArea) > 200);
    }

    void theWordmarkGrowsWithTheWidthOnly()
    {
        QCOMPARE(WelcomeAnimationPainter::wordmarkLetter(QStringLiteral("t"), 30).font.pixelSize(), 30);
        const double narrow = WelcomeAnimationPainter::wordmarkLetter(QStringLiteral("w"), 30).width;
        const double wide = WelcomeAnimationPainter::wordmarkLetter(QStringLiteral("w"), 0.075 * 1920).width;
        QVERIFY(wide > 3 * narrow);
        QCOMPARE(WelcomeAnimationPainter::wordmarkLetter(QStringLiteral("w"), 30).lineHeight, 33.0);
    }

    // The run counts seconds on its clock and ends exactly once at 4.4 s.
    void theRunEndsOnceAtItsEnd()
    {
        ManualClock clock;
        WelcomeGreetingRun run(clock);
        QSignalSpy finished(&run, &WelcomeGreetingRun::finished);
        QVERIFY(run.running());
        QCOMPARE(run.elapsed(), 0.0);
        clock.advance(2208);
        QVERIFY(std::abs(run.elapsed() - 2.2) < 0.02);
        QCOMPARE(finished.count(), 0);
        clock.advance(2200);
        QCOMPARE(run.elapsed(), WelcomeAnimationPainter::Duration);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!run.running());
        clock.advance(5000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(paintedPixels(frame(run.elapsed())), 0);
    }

    // A window that stalls (its timer late by seconds) pauses the greeting: it goes on from
    // where it was, a step at a time, and still ends once at its end.
    void aStallPausesTheRunInsteadOfSkippingIt()
    {
        ManualClock clock;
        WelcomeGreetingRun run(clock);
        QSignalSpy finished(&run, &WelcomeGreetingRun::finished);
        clock.advance(1008);
        const double before = run.elapsed();
        QVERIFY(std::abs(before - 1.0) < 0.02);
        clock.stall(8000);
        clock.runDue();
        QVERIFY(run.elapsed() <= before + WelcomeGreetingRun::MaxStepMs / 1000.0 + 1e-9);
        QCOMPARE(finished.count(), 0);
        QVERIFY(run.running());
        clock.advance(3600);
        QCOMPARE(run.elapsed(), WelcomeAnimationPainter::Duration);
        QCOMPARE(finished.count(), 1);
    }

    // Made in QML, the run starts with the first frame of the window it shows in: time that
    // passes before it is on screen (a busy start) does not use the greeting up.
    void theRunStartsWithTheFirstFrameThatShowsIt()
    {
        ManualClock clock;
        QQmlEngine engine;
        KitContext::of(engine).environment().setClock(clock);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tallowen.Shell\n"
                          "Item { property alias run: run\n WelcomeGreetingRun { id: run } }",
                          QUrl());
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *run = made->property("run").value<WelcomeGreetingRun *>();
        QVERIFY(run);
        QSignalSpy finished(run, &WelcomeGreetingRun::finished);

        clock.advance(10000);
        QCOMPARE(run->elapsed(), 0.0);
        QVERIFY(!run->running());
        QCOMPARE(finished.count(), 0);

        QQuickWindow window;
        window.resize(200, 200);
        qobject_cast<QQuickItem *>(made.get())->setParentItem(window.contentItem());
        window.show();
        QTRY_VERIFY(run->running());
        clock.advance(2208);
        QVERIFY(std::abs(run->elapsed() - 2.2) < 0.02);
        clock.advance(2200);
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_MAIN(WelcomeAnimationTest)
#include "welcome_animation_test.moc"
