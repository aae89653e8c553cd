/*
 * Derives each rectangle and length anew from the window's width and height, so nothing derived
 * can go stale. Both setters emit the one signal that all properties share. The cover sides
 * determine the cover squares and the left edges of the controls, and controlsWidth then fits the
 * space left over in both modes.
 */
#include "ui/nowplaying/now_playing_geometry.h"

#include <algorithm>

namespace {

constexpr double LeftEdge = 72;
constexpr double OuterMargin = 48;

QRectF edges(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

NowPlayingGeometry::NowPlayingGeometry(QObject *parent)
    : QObject(parent)
{
}

NowPlayingGeometry::NowPlayingGeometry(double width, double height, QObject *parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
{
}

void NowPlayingGeometry::setWindowWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void NowPlayingGeometry::setWindowHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    Q_EMIT changed();
}

double NowPlayingGeometry::coverSide() const
{
    // The tighter of the two window sides decides: 1600 by 900 gives min(486, 432) = 432.
    return std::clamp(std::min(0.54 * m_height, 0.27 * m_width), 240.0, 560.0);
}

double NowPlayingGeometry::sideColumnWidth() const
{
    return std::clamp(0.2 * m_width, 280.0, 360.0);
}

double NowPlayingGeometry::lyricsCoverSide() const
{
    // coverSide() is at least 240, so the upper bound stays above the lower one, as std::clamp
    // requires.
    return std::clamp(std::min(0.44 * m_height, 0.22 * m_width), 200.0, coverSide());
}

QRectF NowPlayingGeometry::queueCoverRectFor(bool playing) const
{
    const double side = coverSide();
    // The square sits 6 pixels above the vertical centre, as in lyricsCoverRect.
    const QRectF full(LeftEdge, (m_height - side) / 2 - 6, side, side);
    if (playing)
        return full;
    QRectF shrunk(0, 0, 0.9 * side, 0.9 * side);
    shrunk.moveCenter(full.center());
    return shrunk;
}

QRectF NowPlayingGeometry::lyricsCoverRect() const
{
    const double side = lyricsCoverSide();
    return QRectF(LeftEdge, (m_height - side) / 2 - 6, side, side);
}

double NowPlayingGeometry::queueControlsLeft() const
{
    const double side = coverSide();
    // For a side of 432 this is 72 + 1.38 * 432 + 48, about 716.
    return LeftEdge + 0.44 * side + 0.94 * side + 48;
}

double NowPlayingGeometry::lyricsControlsLeft() const
{
    return LeftEdge + lyricsCoverSide() + 56;
}

QRectF NowPlayingGeometry::upNextRect() const
{
    return edges(m_width - OuterMargin - sideColumnWidth(), 92, m_width - OuterMargin, m_height - OuterMargin);
}

QRectF NowPlayingGeometry::lyricsRect() const
{
    const double width = std::clamp(0.38 * m_width, 420.0, 720.0);
    return edges(m_width - OuterMargin - width, 84, m_width - OuterMargin, m_height - OuterMargin);
}

double NowPlayingGeometry::controlsWidth() const
{
    // Each room ends 40 pixels before its right-hand column. Taking the smaller gives both modes
    // the same width, so it does not change when the mode does: at 1600 by 900 the rooms are about
    // 476 and 424, and the result is 424.
    const double queueRoom = (m_width - OuterMargin - sideColumnWidth() - 40) - queueControlsLeft();
    const double lyricsRoom = (lyricsRect().left() - 40) - lyricsControlsLeft();
    return std::max(300.0, std::min(queueRoom, lyricsRoom));
}
