#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/async/pending_result.h"
#include "core/records/track.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "services/recommendations/mix_candidate.h"
#include "services/recommendations/recommendation_sources.h"
#include "services/recommendations/seen_tracker.h"
#include "services/taste/taste_model.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <random>

class Clock;
class ListenHistory;

// The "Made for you" mix: up to 30 songs picked from the user's top artists, artists like them
// and the genres they play, each with its reason. Keeps the last mix in for_you.json and a 21-day
// list of the songs it showed, so a new mix prefers songs the user has not seen lately. Also
// pages the Explore "For you" feed. One rebuild at a time; everything runs on the UI thread.
class RecommendationEngine : public RecommendationEngineInterface
{
    Q_OBJECT

public:
    using LikedSongs = std::function<QList<Track>()>;
    using SpotifyUsable = std::function<bool()>;
    using HiddenSongs = std::function<QSet<QString>()>;
    // Settles with true when a new mix was built.
    using Rebuild = std::shared_ptr<PendingResult<bool>>;

    static inline const QString FileName = QStringLiteral("for_you.json");
    // A mix older than this is stale (a strictly greater age).
    static constexpr qint64 StaleAfterMs = 21600000;
    static constexpr int StaleAfterListens = 5;
    static constexpr int MixSeedArtists = 5;
    static constexpr int ForYouPageArtists = 3;
    static constexpr int TrendingPageSize = 40;

    RecommendationEngine(const AppDataFolder &folder, ListenHistory &history, LikedSongs likedSongs,
                         SpotifyUsable spotifyUsable, HiddenSongs hiddenSongs, RecommendationSources sources,
                         Clock &clock, QObject *parent = nullptr);
    ~RecommendationEngine() override;

    // Starts a rebuild, or gives the one running (whose force flag then stays as it was).
    Rebuild refresh(bool force);
    bool isForYouStale() const;

    // Taste signals, worked out from the current history, likes and hidden songs.
    QList<ArtistAffinity> topArtists() const override;
    QStringList genreAffinity() const;

    // The body of one rebuild.
    QCoro::Task<void> rebuildMix(bool force);
    QCoro::Task<QList<MixCandidate>> gatherCandidates(QList<ArtistAffinity> top);

    // The Explore "For you" feed: the next page, and back to its start.
    QCoro::Task<QList<Track>> nextForYouPage() override;
    void resetForYouPaging() override;
    // The genre tabs, on the Explore seen-list (explore_seen.json).
    QCoro::Task<QList<Track>> genreFeedPage(QString genre, int page) override;

    const QList<Track> &mix() const override { return m_mix; }
    QStringList basedOn() const override { return m_basedOn; }
    bool loading() const override { return m_loading; }
    bool failed() const override { return m_failed; }
    std::optional<qint64> builtAtMs() const override { return m_builtAtMs; }
    int reshuffleCount() const { return m_reshuffleCount; }
    SeenTracker &shownTracker() { return m_shown; }
    SeenTracker &exploreSeen() { return m_exploreSeen; }
    // The For-you feed's paging state.
    const QStringList &artistQueue() const { return m_artistQueue; }
    const QSet<QString> &usedNames() const { return m_usedNames; }
    int trendingOffset() const { return m_trendingOffset; }

    bool mixEmpty() const override { return m_mix.isEmpty(); }
    bool mixStale() const override { return isForYouStale(); }
    bool building() const override { return m_loading || bool(m_running); }
    void refreshMix(bool force) override { refresh(force); }

private:
    void load();
    void save(qint64 nowMs) const;
    QCoro::Task<void> runRebuild(bool force);
    // Songs the mix and the feed never offer: played in the last 10 days, liked, hidden, skipped.
    QSet<QString> excludedSongKeys() const;
    QSet<QString> dislikedArtistKeys() const;
    QCoro::Task<QList<Track>> spotifyForYouPage(QList<ArtistAffinity> top);
    QCoro::Task<QList<Track>> trendingForYouPage();

    AppDataFolder m_folder;
    ListenHistory &m_history;
    LikedSongs m_likedSongs;
    SpotifyUsable m_spotifyUsable;
    HiddenSongs m_hiddenSongs;
    RecommendationSources m_sources;
    Clock &m_clock;
    SeenTracker m_shown;
    SeenTracker m_exploreSeen;

    QList<Track> m_mix;
    QStringList m_basedOn;
    bool m_loading = false;
    bool m_failed = false;
    std::optional<qint64> m_builtAtMs;
    int m_reshuffleCount = 0;
    int m_builds = 0; // successful rebuilds of this run
    Rebuild m_running;

    QStringList m_artistQueue;
    QSet<QString> m_usedNames;
    int m_trendingOffset = 0;
    std::mt19937_64 m_shuffle;
};
