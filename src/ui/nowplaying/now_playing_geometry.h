#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Every layout number of the open now-playing overlay, worked out from the window size in one
// place: the cover squares of both modes, where the controls column starts and how wide it is, and
// the Up Next and lyrics columns. Lengths are logical pixels, rectangles in window coordinates.
class NowPlayingGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)
    Q_PROPERTY(double coverSide READ coverSide NOTIFY changed)
    Q_PROPERTY(double sideColumnWidth READ sideColumnWidth NOTIFY changed)
    Q_PROPERTY(double lyricsCoverSide READ lyricsCoverSide NOTIFY changed)
    // The playing square; queueCoverRectFor(false) gives the paused one.
    Q_PROPERTY(QRectF queueCoverRect READ playingCoverRect NOTIFY changed)
    Q_PROPERTY(QRectF lyricsCoverRect READ lyricsCoverRect NOTIFY changed)
    Q_PROPERTY(double queueControlsLeft READ queueControlsLeft NOTIFY changed)
    Q_PROPERTY(double lyricsControlsLeft READ lyricsControlsLeft NOTIFY changed)
    Q_PROPERTY(QRectF upNextRect READ upNextRect NOTIFY changed)
    Q_PROPERTY(QRectF lyricsRect READ lyricsRect NOTIFY changed)
    Q_PROPERTY(double controlsWidth READ controlsWidth NOTIFY changed)

public:
    explicit NowPlayingGeometry(QObject *parent = nullptr);
    NowPlayingGeometry(double width, double height, QObject *parent = nullptr);

    double windowWidth() const { return m_width; }
    void setWindowWidth(double width);
    double windowHeight() const { return m_height; }
    void setWindowHeight(double height);

    double coverSide() const;
    double sideColumnWidth() const;
    double lyricsCoverSide() const;
    // The queue-mode cover: the full square while playing, 0.9 of it about the same centre otherwise.
    Q_INVOKABLE QRectF queueCoverRectFor(bool playing) const;
    QRectF playingCoverRect() const { return queueCoverRectFor(true); }
    QRectF lyricsCoverRect() const;
    // Past the record where it stands out of the cover, and a gap.
    double queueControlsLeft() const;
    double lyricsControlsLeft() const;
    QRectF upNextRect() const;
    QRectF lyricsRect() const;
    // Never under 300, even where the column then reaches into Up Next.
    double controlsWidth() const;

Q_SIGNALS:
    void changed();

private:
    double m_width = 0;
    double m_height = 0;
};
