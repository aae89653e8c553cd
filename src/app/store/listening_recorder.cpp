/*
 * Passes reported listens on to the history and derives the recently played songs from it. The
 * list is rebuilt from the whole history, first put in time order and then reduced to one entry
 * per song, whenever a listen was kept. The history, the library and the engine belong to others
 * and must outlive the recorder; the engine may be null.
 */
#include "app/store/listening_recorder.h"

#include "app/store/library_store.h"
#include "core/records/song_keys.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "services/stats/listen_history.h"

#include <QSet>

#include <algorithm>

ListeningRecorder::ListeningRecorder(ListenHistory &history, const LibraryStore &library,
                                     RecommendationEngineInterface *engine, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_library(library)
    , m_engine(engine)
    , m_recentModel(new TrackListModel(this))
{
    m_recentModel->setTracks(recentUniqueTracks());
}

QList<ListenEvent> ListeningRecorder::listensNewestFirst(const QList<ListenEvent> &events)
{
    // The history is kept in the order listens were recorded; a clock that was set back, or a
    // history written elsewhere, can leave that out of time order.
    QList<ListenEvent> listens(events.crbegin(), events.crend());
    // The sort must be stable: for listens recorded as A 10:00, B 10:05, C 10:05, D 09:00 the
    // reversed list is D, C, B, A and the result C, B, A, D, with the later-recorded C still ahead
    // of B.
    std::stable_sort(listens.begin(), listens.end(),
                     [](const ListenEvent &a, const ListenEvent &b) { return a.at > b.at; });
    return listens;
}

// Relies on the order of its input: the first listen of a song is the one kept, so an unsorted
// list would put songs at the wrong place.
QList<Track> ListeningRecorder::uniqueTracks(const QList<ListenEvent> &newestFirst)
{
    QList<Track> tracks;
    QSet<QString> keys;
    for (const ListenEvent &listen : newestFirst) {
        const QString key = songKey(listen.track);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        tracks.append(listen.track);
    }
    return tracks;
}

QList<Track> ListeningRecorder::recentUniqueTracks() const
{
    return uniqueTracks(listensNewestFirst(m_history.events()));
}

void ListeningRecorder::recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at)
{
    if (m_library.privateSession())
        return;
    // The model is refreshed before listened() goes out, and only if the history kept the listen.
    if (m_history.add(track, end, ms, at))
        m_recentModel->setTracks(recentUniqueTracks());
    Q_EMIT listened();
    // Read after the listen was added. At a limit of 5, a count of 5 is already enough.
    if (m_engine && m_history.listensSinceMixRefresh() >= ListensBeforeMixRefresh)
        m_engine->refreshMix();
}
