#pragma once

// Stand-ins for the services the AppStore drives, for tests that look at the store itself.

#include "account/session/account_session_interface.h"
#include "app/store/audius_release_source.h"
#include "account/sync/library_sync_interface.h"
#include "player/player_interface.h"
#include "player/upcoming_model.h"
#include "app/performance/quality_model_interface.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/library/spotify_client_interface.h"
#include "core/async/pending_result.h"

#include <QHash>
#include <QDateTime>
#include <QSet>

#include <QCoroSignal>

#include <algorithm>
#include <stdexcept>
#include <functional>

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
    QString deviceMessage() const override { return m_deviceMessage; }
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
    // A working output becomes the chosen one (named by its id), after `outputGate` when one is set.
    QCoro::Task<bool> selectOutputById(std::optional<QString> outputId) override
    {
        selectedOutputs.append(outputId);
        if (outputGate) {
            const auto gate = outputGate;
            co_await gate->wait();
        }
        if (!outputWorks)
            co_return false;
        std::optional<AudioOutput> chosen;
        if (outputId) {
            chosen = AudioOutput();
            chosen->id = *outputId;
            chosen->name = *outputId;
            chosen->present = true;
        }
        setLocalOutput(chosen);
        co_return true;
    }
    std::shared_ptr<PendingResult<bool>> outputGate;
    QList<std::optional<QString>> selectedOutputs;
    bool outputWorks = true;

    // Where it sounds: a Connect move takes `moveWorks` (or fails with `moveFailure` as its
    // message), after `moveGate` when one is set; a working local output becomes the chosen one.
    std::optional<SpotifyDevice> connectDevice() const override { return m_device; }
    std::optional<AudioOutput> localOutput() const override { return m_output; }
    SpotifyPlaybackInterface *spotifyPlayback() const override { return playback; }
    QCoro::Task<bool> moveToConnectDevice(SpotifyDevice device) override
    {
        moves.append(device.id);
        setDeviceMessage(QString());
        if (moveGate) {
            const auto gate = moveGate;
            co_await gate->wait();
        }
        if (!moveWorks) {
            setDeviceMessage(moveFailure);
            co_return false;
        }
        m_device = device;
        Q_EMIT outputChanged();
        Q_EMIT changed();
        co_return true;
    }
    QCoro::Task<void> moveBackToThisComputer() override
    {
        moves.append(QStringLiteral("back"));
        m_device.reset();
        Q_EMIT outputChanged();
        Q_EMIT changed();
        co_return;
    }
    void setConnectDevice(const std::optional<SpotifyDevice> &device)
    {
        m_device = device;
        Q_EMIT outputChanged();
        Q_EMIT changed();
    }
    void setLocalOutput(const std::optional<AudioOutput> &output)
    {
        m_output = output;
        Q_EMIT outputChanged();
        Q_EMIT changed();
    }
    void setDeviceMessage(const QString &message)
    {
        m_deviceMessage = message;
        Q_EMIT deviceMessageChanged();
        Q_EMIT changed();
    }
    SpotifyPlaybackInterface *playback = nullptr;
    QStringList moves;
    bool moveWorks = true;
    QString moveFailure = QStringLiteral("Couldn’t reach that device. Try again.");
    std::shared_ptr<PendingResult<bool>> moveGate;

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
    std::optional<SpotifyDevice> m_device;
    std::optional<AudioOutput> m_output;
    QString m_deviceMessage;
    ListenHandler m_listen;
    UpcomingModel *m_upcoming = new UpcomingModel(this);
};

class FakeQualityModel : public QualityModelInterface
{
    Q_OBJECT
public:
    Quality mode() const override { return m_mode; }
    void setMode(Quality mode) override
    {
        m_mode = mode;
        Q_EMIT changed();
    }
    // A stored name; one of no mode leaves the mode as it is.
    void setMode(const QString &name) { setMode(qualityNamed(name).value_or(m_mode)); }
    bool promptAnswered() const override { return m_answered; }
    bool suggestLighter() const override { return m_suggest; }
    void answerLighterPrompt(bool yes) override
    {
        m_answered = true;
        m_suggest = false;
        answers.append(yes);
        if (yes)
            m_mode = Quality::Lite;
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
    Quality m_mode = Quality::Balanced;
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
    LibraryStatus status() const override
    {
        return m_loading ? LibraryStatus::loading : m_ready ? LibraryStatus::ready : LibraryStatus::idle;
    }
    bool libraryReady() const override { return m_ready; }
    bool libraryLoading() const override { return m_loading; }
    QCoro::Task<void> loadLibrary() override
    {
        ++libraryLoads;
        co_return;
    }
    int libraryLoads = 0;
    const QList<Collection> &playlists() const override { return m_playlists; }
    const QList<Collection> &savedAlbums() const override { return m_albums; }
    QCoro::Task<QList<Track>> playlistTracks(QString playlistId, bool) override { return tracksOf(playlistId); }
    QCoro::Task<QList<Track>> albumTracks(QString albumId) override { return tracksOf(albumId); }
    std::optional<QList<Track>> cachedTracks(const QString &playlistId) const override
    {
        if (!tracks.contains(playlistId))
            return std::nullopt;
        return tracks.value(playlistId);
    }
    void refreshPlaylistCount(const QString &playlistId) override { countRefreshes.append(playlistId); }
    QStringList countRefreshes;
    Collection libraryCopyOf(const Collection &collection) const override
    {
        for (const Collection &playlist : m_playlists) {
            if (playlist.id == collection.id && playlist.source == collection.source)
                return playlist;
        }
        return collection;
    }
    bool isAlbumSaved(const Collection &collection) const override
    {
        return std::any_of(m_albums.begin(), m_albums.end(), [&](const Collection &album) { return album.id == collection.id; });
    }
    QCoro::Task<Artist> fetchArtist(QString artistId) override
    {
        if (artistGate) {
            const auto gate = artistGate;
            co_await gate->wait();
        }
        if (!artists.contains(artistId))
            throw std::runtime_error("Spotify couldn’t load this.");
        co_return artists.value(artistId);
    }
    QCoro::Task<QList<Track>> artistTopTracks(QString artistId) override { co_return topTracks.value(artistId); }
    QCoro::Task<std::optional<Artist>> findArtist(QString name) override
    {
        for (const Artist &artist : std::as_const(artists)) {
            if (artist.name.compare(name, Qt::CaseInsensitive) == 0)
                co_return artist;
        }
        co_return std::nullopt;
    }
    QHash<QString, Artist> artists; // by id
    // While set, fetchArtist answers only once it is settled.
    std::shared_ptr<PendingResult<bool>> artistGate;
    QHash<QString, QList<Track>> topTracks; // by artist id
    // The writes, as "<operation> <collection id>[ <track id>]"; each gives back what it was given.
    QCoro::Task<Collection> createPlaylist(QString name, QString, bool) override
    {
        writes.append(QStringLiteral("create ") + name);
        Collection playlist;
        playlist.id = name;
        playlist.name = name;
        playlist.source = QStringLiteral("spotify");
        co_return playlist;
    }
    QCoro::Task<Collection> editPlaylistDetails(Collection playlist, QString name, QString description) override
    {
        writes.append(QStringLiteral("edit ") + playlist.id);
        co_return playlist.copyWith(name, std::nullopt, description);
    }
    QCoro::Task<Collection> setPlaylistCover(Collection playlist, QByteArray) override
    {
        writes.append(QStringLiteral("cover ") + playlist.id);
        co_return playlist;
    }
    QCoro::Task<void> removeFromPlaylist(Collection playlist, Track track) override
    {
        writes.append(QStringLiteral("remove ") + playlist.id + QLatin1Char(' ') + track.id);
        co_return;
    }
    QCoro::Task<void> moveInPlaylist(Collection playlist, int from, int to) override
    {
        writes.append(QStringLiteral("move %1 %2 %3").arg(playlist.id).arg(from).arg(to));
        co_return;
    }
    QCoro::Task<void> setAlbumSaved(Collection album, bool saved) override
    {
        writes.append((saved ? QStringLiteral("save ") : QStringLiteral("unsave ")) + album.id);
        co_return;
    }
    QCoro::Task<void> removePlaylistFromLibrary(Collection playlist) override
    {
        writes.append(QStringLiteral("unfollow ") + playlist.id);
        co_return;
    }
    QStringList writes;
    QCoro::Task<QList<Track>> searchTracks(QString query) override
    {
        searches.append(query);
        if (!searchError.isEmpty())
            throw SpotifyApiError(searchError);
        co_return searchResults;
    }
    QStringList searches;
    QList<Track> searchResults;
    // Set: every search fails with this sentence, as the Web API client's errors do.
    QString searchError;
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

// A mix the test sets; the genre tabs' pages by "<genre>@<page>".
class FakeRecommendationEngine : public RecommendationEngineInterface
{
    Q_OBJECT
public:
    const QList<Track> &mix() const override { return m_mix; }
    QStringList basedOn() const override { return m_basedOn; }
    bool loading() const override { return isBuilding; }
    bool failed() const override { return false; }
    std::optional<qint64> builtAtMs() const override { return builtAt; }
    bool mixEmpty() const override { return empty; }
    bool mixStale() const override { return stale; }
    bool building() const override { return isBuilding; }
    void refreshMix(bool force) override
    {
        ++refreshes;
        forcedRefreshes += force ? 1 : 0;
    }
    QList<ArtistAffinity> topArtists() const override { return top; }
    QCoro::Task<QList<Track>> nextForYouPage() override
    {
        ++forYouPagesAsked;
        co_return forYouPage;
    }
    void resetForYouPaging() override { ++pagingResets; }
    QCoro::Task<QList<Track>> genreFeedPage(QString genre, int page) override
    {
        genrePagesAsked << genre + QLatin1Char('@') + QString::number(page);
        if (genreFeed) {
            auto answer = genreFeed(genre, page);
            co_return co_await std::move(answer);
        }
        co_return genrePages.value(genre + QLatin1Char('@') + QString::number(page));
    }
    // A new mix as a rebuild leaves it: the songs, what they are drawn from and a new build time.
    void finishBuild(const QList<Track> &mix, const QStringList &basedOn, qint64 at)
    {
        isBuilding = false;
        builtAt = at;
        setMix(mix, basedOn);
    }

    void setMix(const QList<Track> &mix, const QStringList &basedOn)
    {
        m_mix = mix;
        m_basedOn = basedOn;
        empty = mix.isEmpty();
        Q_EMIT changed();
    }

    bool empty = true;
    bool stale = false;
    bool isBuilding = false;
    std::optional<qint64> builtAt;
    int refreshes = 0;
    int forcedRefreshes = 0;
    int pagingResets = 0;
    QList<ArtistAffinity> top;
    QList<Track> forYouPage;
    int forYouPagesAsked = 0;
    // "genre@page" of every genre page asked for, in order.
    QStringList genrePagesAsked;
    QHash<QString, QList<Track>> genrePages;
    // When set, answers the genre pages in place of the table (to wait, or to fail).
    std::function<QCoro::Task<QList<Track>>(QString, int)> genreFeed;

private:
    QList<Track> m_mix;
    QStringList m_basedOn;
};

class FakeAccountSession : public AccountSessionInterface
{
    Q_OBJECT
public:
    CloudStatus status() const override { return m_status; }
    bool signedIn() const override { return m_status == CloudStatus::signedIn; }
    std::optional<QString> message() const override { return m_message; }
    std::optional<QString> pendingEmail() const override { return m_pending; }
    std::optional<QString> email() const override { return signedIn() ? std::optional<QString>(m_email) : std::nullopt; }
    // The link "arrives" at once: signed in with that address.
    QCoro::Task<void> signInWithEmailLink(QString address) override
    {
        m_email = address.trimmed().toLower();
        m_status = CloudStatus::signedIn;
        Q_EMIT changed();
        co_return;
    }
    void cancelPendingSignIn() override
    {
        m_pending.reset();
        if (m_status == CloudStatus::waiting)
            m_status = CloudStatus::signedOut;
        Q_EMIT changed();
    }
    void signOut(const std::optional<QString> &message) override
    {
        m_status = CloudStatus::signedOut;
        m_message = message;
        m_pending.reset();
        Q_EMIT changed();
    }
    using AccountSessionInterface::signOut;

    void setSignedIn(bool signedIn)
    {
        m_status = signedIn ? CloudStatus::signedIn : CloudStatus::signedOut;
        Q_EMIT changed();
    }

private:
    CloudStatus m_status = CloudStatus::signedOut;
    std::optional<QString> m_message;
    std::optional<QString> m_pending;
    QString m_email;
};

class FakeLibrarySync : public LibrarySyncInterface
{
    Q_OBJECT
public:
    bool syncing() const override { return false; }
    std::optional<QDateTime> lastSyncAt() const override { return std::nullopt; }
    std::optional<QString> syncError() const override { return std::nullopt; }
    void onLocalChange() override { ++localChanges; }
    void syncNow() override { ++syncs; }

    int localChanges = 0;
    int syncs = 0;
};
