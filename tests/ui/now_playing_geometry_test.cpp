// The overlay's layout numbers from the window size.

#include "ui/nowplaying/now_playing_geometry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Lets the tables state all four edges, whereas QRectF's four-number constructor takes a width and
// a height.
QRectF edges(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Compares edges with a tolerance, because QRectF stores a size and works out right and bottom by
// adding, which can leave rounding errors.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.top() - b.top()) < 1e-6 && qAbs(a.right() - b.right()) < 1e-6
        && qAbs(a.bottom() - b.bottom()) < 1e-6;
}

} // namespace

class NowPlayingGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("cover");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("lyricsCover");
        QTest::addColumn<double>("queueCoverTop");
        QTest::addColumn<double>("queueControlsLeft");
        QTest::addColumn<double>("lyricsControlsLeft");
        QTest::addColumn<QRectF>("upNext");
        QTest::addColumn<QRectF>("lyrics");
        QTest::addColumn<double>("controlsWidth");

        // Here the cover is 0.27 * 1360 = 367.2 and the lyrics cover 0.22 * 1360 = 299.2. The
        // cover's top is (860 - 367.2) / 2 - 6 = 240.4. Both panels end 48 short of the right and
        // bottom edges, so Up Next starts at 1360 - 48 - 280 = 1032.
        QTest::newRow("1360 x 860") << 1360.0 << 860.0 << 367.2 << 280.0 << 299.2 << 240.4 << 626.736 << 427.2
                                    << edges(1032, 92, 1312, 812) << edges(795.2, 84, 1312, 812) << 328.0;
        // The controls reach into the Up Next column: 300 is the floor.
        QTest::newRow("1000 x 700") << 1000.0 << 700.0 << 270.0 << 280.0 << 220.0 << 209.0 << 492.6 << 348.0
                                    << edges(672, 92, 952, 652) << edges(532, 84, 952, 652) << 300.0;
        // Small windows keep the floors: 240 for the cover, 200 for the lyrics cover.
        QTest::newRow("800 x 400") << 800.0 << 400.0 << 240.0 << 280.0 << 200.0 << 74.0 << 451.2 << 328.0
                                   << edges(472, 92, 752, 352) << edges(332, 84, 752, 352) << 300.0;
    }

    void numbers()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        const NowPlayingGeometry geometry(width, height);
        QFETCH(double, cover);
        QCOMPARE(geometry.coverSide(), cover);
        QFETCH(double, column);
        QFETCH(double, lyricsCover);
        QFETCH(double, queueCoverTop);
        QFETCH(double, queueControlsLeft);
        QFETCH(double, lyricsControlsLeft);
        QFETCH(QRectF, upNext);
        QFETCH(QRectF, lyrics);
        QFETCH(double, controlsWidth);
        QCOMPARE(geometry.sideColumnWidth(), column);
        QCOMPARE(geometry.lyricsCoverSide(), lyricsCover);
        const double side = geometry.coverSide();
        // The cover's left edge is 72 at each tested size, and its centre sits 6 above the middle
        // of the window.
        QVERIFY(near(geometry.queueCoverRectFor(true), QRectF(72, queueCoverTop, side, side)));
        QVERIFY(near(geometry.lyricsCoverRect(),
                     QRectF(72, (height - lyricsCover) / 2 - 6, lyricsCover, lyricsCover)));
        // The expected values come from decimal products such as 626.736, so a small tolerance
        // replaces an exact match.
        QVERIFY(qAbs(geometry.queueControlsLeft() - queueControlsLeft) < 1e-9);
        QVERIFY(qAbs(geometry.lyricsControlsLeft() - lyricsControlsLeft) < 1e-9);
        // A bare bool from near would not show which edge is off, so the message prints the actual
        // rectangle.
        QVERIFY2(near(geometry.upNextRect(), upNext), qPrintable(QDebug::toString(geometry.upNextRect())));
        QVERIFY2(near(geometry.lyricsRect(), lyrics), qPrintable(QDebug::toString(geometry.lyricsRect())));
        QVERIFY(qAbs(geometry.controlsWidth() - controlsWidth) < 1e-9);
    }

    void thePausedCoverIsNineTenthsAboutTheSameCentre()
    {
        const NowPlayingGeometry geometry(1360, 860);
        const QRectF playing = geometry.queueCoverRectFor(true);
        const QRectF paused = geometry.queueCoverRectFor(false);
        // 0.9 * 367.2 is 330.48, so each side moves in by 18.36. Checking the centre as well
        // catches a cover that shrinks towards a corner.
        QVERIFY(qAbs(paused.width() - 0.9 * playing.width()) < 1e-9);
        QVERIFY(qAbs(paused.center().x() - playing.center().x()) < 1e-9);
        QVERIFY(qAbs(paused.center().y() - playing.center().y()) < 1e-9);
    }

    void aNewWindowSizeNotifiesOnce()
    {
        NowPlayingGeometry geometry(1360, 860);
        QSignalSpy changed(&geometry, &NowPlayingGeometry::changed);
        geometry.setWindowWidth(1000);
        // Setting the same width again must not emit; the two signals counted below come from the
        // first width and the height.
        geometry.setWindowWidth(1000);
        geometry.setWindowHeight(700);
        QCOMPARE(changed.count(), 2);
        // The width was 328 at the first size, so this also shows that the getters follow the
        // setters.
        QCOMPARE(geometry.controlsWidth(), 300.0);
    }
};

// The geometry is plain arithmetic on a QObject, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(NowPlayingGeometryTest)
#include "now_playing_geometry_test.moc"
