#pragma once

#include "core/async/pending_result.h"
#include "player/song_file_source.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// Song files on demand: "/songs/<id>.mp3" at once, or held until the test releases them, or a
// failure. Records every request.
class FakeSongFiles final : public SongFileSource
{
public:
    struct Request {
        QString trackId;
        bool redownload = false;
    };

    struct State {
        QList<Request> requests;
        QSet<QString> held;
        QSet<QString> failing;
        QHash<QString, std::shared_ptr<PendingResult<QString>>> waiting;

        // Requests for this id wait until release().
        void hold(const QString &trackId);
        // Answers the held requests for this id with the song's path.
        void release(const QString &trackId);
    };

    FakeSongFiles() = default;

    QCoro::Task<QString> songFile(Track track, bool redownload) override;

    static QString pathFor(const QString &trackId) { return QStringLiteral("/songs/") + trackId + QStringLiteral(".mp3"); }

    // The tests keep this handle once the Player owns the source.
    std::shared_ptr<State> state() const { return m_state; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
