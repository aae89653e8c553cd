#include "app/store/listening_recorder.h"

#include "app/store/library_store.h"
#include "core/records/song_keys.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "services/stats/listen_history.h"

#include <QSet>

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

QList<Track> ListeningRecorder::recentUniqueTracks() const
{
    QList<Track> tracks;
    QSet<QString> keys;
    const QList<ListenEvent> &events = m_history.events();
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        const QString key = songKey(it->track);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        tracks.append(it->track);
    }
    return tracks;
}

void ListeningRecorder::recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at)
{
    if (m_library.privateSession())
        return;
    if (m_history.add(track, end, ms, at))
        m_recentModel->setTracks(recentUniqueTracks());
    Q_EMIT listened();
    if (m_engine && m_history.listensSinceMixRefresh() >= ListensBeforeMixRefresh)
        m_engine->refreshMix();
}
