#pragma once

#include "core/records/track.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The whole song list of a page (a feed, the search results, a chart), held once. Every section
// and tile of the page indexes into it, so a tap queues the page's whole list, not a section's copy.
class FeedList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<Track> tracks READ tracks WRITE setTracks NOTIFY tracksChanged)
    Q_PROPERTY(int count READ count NOTIFY tracksChanged)

public:
    explicit FeedList(QObject *parent = nullptr);

    const QList<Track> &tracks() const { return m_tracks; }
    void setTracks(const QList<Track> &tracks);
    // More songs at the end (the next page of a feed).
    void append(const QList<Track> &tracks);
    int count() const { return int(m_tracks.size()); }

    // The song at the index; an empty track (no id) outside the list.
    Q_INVOKABLE Track at(int index) const;
    // The first index of a song with the track's id; -1 when the list has none.
    Q_INVOKABLE int indexOf(const Track &track) const;

Q_SIGNALS:
    void tracksChanged();

private:
    QList<Track> m_tracks;
};
