#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The 96 bar heights (each 0..1) of the now-playing seek bar for one song: a random walk seeded
// from the song's id, so the same song always gets the same bars, made again only when the id
// changes.
class WaveformHeights : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString trackId READ trackId WRITE setTrackId NOTIFY heightsChanged)
    Q_PROPERTY(QList<double> heights READ heights NOTIFY heightsChanged)

public:
    static constexpr int BarCount = 96;

    using QObject::QObject;

    QString trackId() const { return m_trackId; }
    void setTrackId(const QString &id);
    QList<double> heights() const { return m_heights; }

    static QList<double> forTrack(const QString &trackId);

Q_SIGNALS:
    void heightsChanged();

private:
    QString m_trackId;
    QList<double> m_heights = forTrack(QString());
};
