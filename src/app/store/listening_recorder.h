#pragma once

#include "app/store/track_list_model.h"
#include "core/records/listen_event.h"

#include <QDateTime>
#include <QObject>

class LibraryStore;
class ListenHistory;
class RecommendationEngineInterface;

// Keeps what the Player reports as listened in the history (unless a private session is on),
// keeps Recently played's list in step with it, and refreshes the mix once enough new listens
// came in since its last rebuild.
class ListeningRecorder : public QObject
{
    Q_OBJECT
public:
    // More new listens than this since the last rebuild refresh the mix.
    static constexpr int ListensBeforeMixRefresh = 5;

    ListeningRecorder(ListenHistory &history, const LibraryStore &library, RecommendationEngineInterface *engine,
                      QObject *parent = nullptr);

    ListenHistory &history() const { return m_history; }
    // recentUniqueTracks as a list model, for Recently played.
    TrackListModel *recentModel() const { return m_recentModel; }
    // The history's songs, newest first, one per songKey, each at the place of its latest listen.
    QList<Track> recentUniqueTracks() const;

    // A copy of the listens, the latest start first; listens that started at the same moment keep
    // the later-recorded first.
    static QList<ListenEvent> listensNewestFirst(const QList<ListenEvent> &events);
    // The songs of listens given newest first, each once (by songKey) at its first place.
    static QList<Track> uniqueTracks(const QList<ListenEvent> &newestFirst);

    // The Player's listen report.
    void recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at);

Q_SIGNALS:
    // A listen was recorded (or reported and found too short to keep).
    void listened();

private:
    ListenHistory &m_history;
    const LibraryStore &m_library;
    RecommendationEngineInterface *m_engine;
    TrackListModel *m_recentModel; // child
};
