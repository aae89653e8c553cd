#pragma once

// Stand-ins for the services the AppStore drives, for tests that look at the store itself.

#include "account/session/account_session_interface.h"
#include "app/store/audius_release_source.h"
#include "account/sync/library_sync_interface.h"
#include "player/player_interface.h"
#include "player/upcoming_model.h"
#include "app/performance/quality_model_interface.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "core/async/pending_result.h"

#include <QHash>
#include <QSet>

#include <QCoroSignal>

#include <stdexcept>

// Records what the store and the screens ask of the Player; plays at once, on no engine.
class FakePlayer : public PlayerInterface
{
    Q_OBJECT
public:
    PlayState state() const override { return m_state; }
    QString message() const override { return m_message; }
    double volume() const override { return m_volume; }
    std::optional<double> unmutedVolume() const override { return m_unmuted; }
    bool autoplay() const override { return m_autoplay; }
    void setAutoplay(bool on) override
    {
        m_autoplay = on;
        Q_EMIT autoplayChanged();
    }
    bool hasCurrentTrack() const override { return m_hasTrack || m_track.has_value(); }
    std::optional<Track> currentTrack() const override { return m_track; }
    bool isCurrentTrack(const Track &track) const override { return isCurrentTrackId(track.id); }
    bool isCurrentTrackId(const QString &trackId) const override { return m_track && m_track->id == trackId; }
    qint64 durationMs() const override { return m_track ? m_track->duration * 1000 : 0; }
    qint64 positionMs() const override { return m_positionMs; }
    QString deviceMessage() const override { return {}; }
    SleepTimer *sleepTimer() const override { return nullptr; }
    void setListenHandler(ListenHandler handler) override { m_listen = std::move(handler); }

    void togglePlay() override { ++toggles; }
    int toggles = 0;
    void pause() override { steps.append(QStringLiteral("pause")); }
    void resume() override { steps.append(QStringLiteral("resume")); }
    void next() override { steps.append(QStringLiteral("next")); }
    void previous() override { steps.append(QStringLiteral("previous")); }
    void seek(qint64 positionMs) override
    {
        m_positionMs = positionMs;
        Q_EMIT positionChanged();
    }
    QStringList steps;
    // Plays at once: the song becomes current, playing (or in the error state for an id listed in
    // `failing`). While `playGate` is set, the play finishes only once it is settled.
    QCoro::Task<void> play(Track track, std::optional<QList<Track>> queue, std::optional<int> index) override
    {
        plays.append(track);
        lastIndex = index;
        m_queue = queue.value_or(QList<Track>{track});
        m_index = int(index.value_or(0));
        m_track = track;
        m_state = failing.contains(track.id) ? PlayState::Error : PlayState::Playing;
        announceUpcoming();
        Q_EMIT stateChanged();
        Q_EMIT currentTrackChanged();
        Q_EMIT changed();
        if (playGate) {
            const auto gate = playGate;
            co_await gate->wait();
        }
    }

    int currentIndex() const override { return m_track ? m_index : -1; }
    int queueLength() const override { return int(m_queue.size()); }
    UpcomingModel *upcomingModel() const override { return m_upcoming; }
    bool isAutoAdded(const QString &) const override { return false; }
    void playNext(const Track &track) override { nextUp.append(track); }
    void addToQueue(const Track &track) override { queued.append(track); }
    void moveUpcoming(int from, int to) override { edits.append(QStringLiteral("move %1 %2").arg(from).arg(to)); }
    void removeUpcoming(int position) override { edits.append(QStringLiteral("remove %1").arg(position)); }
    void clearUpcoming() override { edits.append(QStringLiteral("clear")); }
    QList<Track> nextUp;
    QList<Track> queued;
    QStringList edits;
    QList<Track> queue() const { return m_queue; }
    QList<Track> plays;
    std::optional<int> lastIndex; // of the last play
    QSet<QString> failing;
    std::shared_ptr<PendingResult<bool>> playGate;
    QCoro::Task<bool> selectOutputById(std::optional<QString> outputId) override
    {
        selectedOutputs.append(outputId);
        co_return outputWorks;
    }
    QList<std::optional<QString>> selectedOutputs;
    bool outputWorks = true;

    void setVolume(double volume) override
    {
        m_volume = volume;
        Q_EMIT volumeChanged();
    }
    void toggleMute() override { setVolume(m_volume > 0 ? 0.0 : m_unmuted.value_or(0.8)); }
    void setUnmutedVolume(std::optional<double> volume) { m_unmuted = volume; }
    void setHasCurrentTrack(bool has)
    {
        m_hasTrack = has;
        Q_EMIT currentTrackChanged();
    }
    void setCurrentTrack(const std::optional<Track> &track)
    {
        m_track = track;
        Q_EMIT currentTrackChanged();
        Q_EMIT changed();
    }
    void setState(PlayState state)
    {
        m_state = state;
        Q_EMIT stateChanged();
        Q_EMIT changed();
    }
    void reportListen(const Track &track, qint64 ms, bool end, const QDateTime &at) { m_listen(track, ms, end, at); }

private:
    void announceUpcoming()
    {
        const QList<Track> rest = m_queue.mid(m_index + 1);
        m_upcoming->setUpcoming(rest, {});
        Q_EMIT queueChanged();
    }

    double m_volume = 0.8;
    std::optional<double> m_unmuted;
    QList<Track> m_queue;
    int m_index = 0;
    qint64 m_positionMs = 0;
    PlayState m_state = PlayState::Idle;
    QString m_message;
    bool m_autoplay = false;
    bool m_hasTrack = false;
    std::optional<Track> m_track;
    ListenHandler m_listen;
    UpcomingModel *m_upcoming = new UpcomingModel(this);
};

class FakeQualityModel : public QualityModelInterface
{
    Q_OBJECT
public:
    QString modeName() const override { return m_mode; }
    bool promptAnswered() const override { return m_answered; }
    bool suggestLighter() const override { return m_suggest; }
    void answerLighterPrompt(bool yes) override
    {
        m_answered = true;
        m_suggest = false;
        answers.append(yes);
        if (yes)
            m_mode = QStringLiteral("lite");
        Q_EMIT changed();
    }
    void setMode(const QString &mode)
    {
        m_mode = mode;
        Q_EMIT changed();
    }
    void setPromptAnswered(bool answered) { m_answered = answered; }
    // As the frame watch raises it.
    void suggest()
    {
        m_suggest = true;
        Q_EMIT changed();
    }

    QList<bool> answers;

private:
    QString m_mode = QStringLiteral("balanced");
    bool m_answered = false;
    bool m_suggest = false;
};

// An artist's releases per include group; a group listed in `failing` throws.
class FakeSpotifyClient : public SpotifyClientInterface
{
    Q_OBJECT
public:
    bool isLinked() const override { return linked; }
    QCoro::Task<QList<Collection>> artistReleases(QString artistId, QString includeGroup) override
    {
        ++requests;
        const QString key = artistId + QLatin1Char('/') + includeGroup;
        if (failing.contains(key))
            throw std::runtime_error("Spotify couldn’t load this.");
        co_return releases.value(key);
    }
    QList<Track> savedTracks() const override { return m_saved; }
    bool libraryReady() const override { return m_ready; }
    bool libraryLoading() const override { return m_loading; }
    const QList<Collection> &playlists() const override { return m_playlists; }
    const QList<Collection> &savedAlbums() const override { return m_albums; }
    QCoro::Task<QList<Track>> playlistTracks(QString playlistId, bool) override { return tracksOf(playlistId); }
    QCoro::Task<QList<Track>> albumTracks(QString albumId) override { return tracksOf(albumId); }
    QCoro::Task<QList<Track>> searchTracks(QString query) override
    {
        searches.append(query);
        co_return searchResults;
    }
    QStringList searches;
    QList<Track> searchResults;
    QCoro::Task<std::optional<Track>> spotifyMatchFor(Track track) override
    {
        if (track.source == QLatin1String("spotify"))
            co_return track;
        if (matches.contains(track.id))
            co_return matches.value(track.id);
        co_return std::nullopt;
    }
    QHash<QString, Track> matches;
    bool isEditablePlaylist(const Collection &collection) const override { return !collection.isAlbum && editable.contains(collection.id); }
    QSet<QString> editable;
    QCoro::Task<Track> addToPlaylist(Collection playlist, Track track) override
    {
        added.append({playlist.id, track.id});
        co_return track;
    }
    QList<QPair<QString, QString>> added; // playlist id, track id
    void setCoverRegistrar(CoverRegistrar registrar) override { coverRegistrar = std::move(registrar); }
    CoverRegistrar coverRegistrar;
    QCoro::Task<std::optional<Track>> findBestMatch(QString title, QString) override
    {
        for (const Track &track : std::as_const(matches)) {
            if (track.title == title)
                co_return track;
        }
        co_return std::nullopt;
    }

    void setCollections(const QList<Collection> &playlists, const QList<Collection> &albums, bool loading)
    {
        m_playlists = playlists;
        m_albums = albums;
        m_loading = loading;
        Q_EMIT changed();
    }

    void setLibrary(const QList<Track> &saved, bool ready)
    {
        m_saved = saved;
        m_ready = ready;
        Q_EMIT changed();
    }

    QHash<QString, QList<Collection>> releases; // "<artist id>/<group>"
    QSet<QString> failing;
    int requests = 0;
    bool linked = false;

    // The songs of playlists and albums by id; ids in `failingTracks` throw. While `trackGate` is
    // set, every song request waits for it to settle first.
    QHash<QString, QList<Track>> tracks;
    QSet<QString> failingTracks;
    std::shared_ptr<PendingResult<bool>> trackGate;
    QStringList trackRequests;

private:
    QCoro::Task<QList<Track>> tracksOf(QString id)
    {
        trackRequests.append(id);
        if (const auto gate = trackGate)
            co_await gate->wait();
        if (failingTracks.contains(id))
            throw std::runtime_error("Spotify couldn’t load this.");
        co_return tracks.value(id);
    }

    QList<Track> m_saved;
    bool m_ready = false;
    bool m_loading = false;
    QList<Collection> m_playlists;
    QList<Collection> m_albums;
};

class FakeAudiusReleases : public AudiusReleaseSource
{
public:
    QCoro::Task<QList<Collection>> userCollections(QString userId) override
    {
        if (failingCollections.contains(userId))
            throw std::runtime_error("Audius couldn’t load this.");
        co_return collections.value(userId);
    }
    QCoro::Task<QList<DatedTrack>> artistTracks(QString userId) override
    {
        if (failingTracks.contains(userId))
            throw std::runtime_error("Audius couldn’t load this.");
        co_return tracks.value(userId);
    }

    QHash<QString, QList<Collection>> collections;
    QHash<QString, QList<DatedTrack>> tracks;
    QSet<QString> failingCollections;
    QSet<QString> failingTracks;
};

class FakeRecommendationEngine : public RecommendationEngineInterface
{
public:
    bool mixEmpty() const override { return empty; }
    bool mixStale() const override { return stale; }
    bool building() const override { return isBuilding; }
    void refresh() override { ++refreshes; }

    bool empty = true;
    bool stale = false;
    bool isBuilding = false;
    int refreshes = 0;
};

class FakeAccountSession : public AccountSessionInterface
{
    Q_OBJECT
public:
    bool signedIn() const override { return m_signedIn; }
    void setSignedIn(bool signedIn)
    {
        m_signedIn = signedIn;
        Q_EMIT changed();
    }

private:
    bool m_signedIn = false;
};

class FakeLibrarySync : public LibrarySyncInterface
{
public:
    void onLocalChange() override { ++localChanges; }
    void syncNow() override { ++syncs; }

    int localChanges = 0;
    int syncs = 0;
};
