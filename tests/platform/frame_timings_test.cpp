#include "platform/frames/frame_timings.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class FrameTimingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesReachTheUiThreadInBatches()
    {
        QQuickWindow window;
        window.resize(200, 150);
        window.setColor(Qt::darkCyan);
        FrameTimings timings(&window);
        int frames = 0;
        bool everyOnUiThread = true;
        bool everyInOrder = true;
        connect(&timings, &FrameTimings::reported, this, [&](const FrameTimingBatch &batch) {
            everyOnUiThread = everyOnUiThread && QThread::currentThread() == thread();
            for (const FrameTiming &timing : batch)
                everyInOrder = everyInOrder && timing.rasterFinishUs >= timing.vsyncStartUs && timing.vsyncStartUs > 0;
            frames += int(batch.size());
        });
        // New frames keep coming while something asks for them.
        QTimer again;
        connect(&again, &QTimer::timeout, &window, [&window] { window.update(); });
        again.start(5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 10, 10000);
        QVERIFY(everyOnUiThread);
        QVERIFY(everyInOrder);

        // Once detached nothing more is reported.
        timings.detach();
        QCoreApplication::processEvents();
        const int seen = frames;
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        QTRY_VERIFY_WITH_TIMEOUT(swapped.count() >= 3, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(frames, seen);
    }

    void withoutAWindowNothingHappens()
    {
        FrameTimings timings(nullptr);
        timings.detach();
    }
};

QTEST_MAIN(FrameTimingsTest)
#include "frame_timings_test.moc"
