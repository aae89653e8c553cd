/*
 * Builds the mix by asking several song sources for candidates around the user's top artists, then
 * handing them to rankForYou() and storing the result. Control runs from refresh() through
 * runRebuild() and rebuildMix() to gatherCandidates(), and m_running marks the rebuild in
 * progress. Taste signals are recomputed from history, likes and hidden songs on each call, so
 * they follow the user's latest actions. The "For you" feed is separate: it pages through an
 * artist queue when Spotify is usable and through trending lists otherwise, keeping its position
 * in members until resetForYouPaging().
 */
#include "services/recommendations/recommendation_engine.h"

#include "core/appdata/json_files.h"
#include "core/async/when_all.h"
#include "core/records/json_fields.h"
#include "core/records/song_keys.h"
#include "services/stats/listen_history.h"
#include "core/time/clock.h"
#include "services/recommendations/genre_feed_page.h"
#include "services/recommendations/rank_for_you.h"
#include "services/recommendations/run_in_batches_of_four.h"
#include "services/recommendations/source_lookup.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace {

using CandidateList = QList<MixCandidate>;
using Convert = std::function<CandidateList(const QList<Track> &)>;
using ArtistLookup = std::function<QCoro::Task<QList<Track>>(QString)>;

// These limits bound how much one gathering can return. Without Spotify that is at most 8 x 4 + 3
// x 6 + 2 x 15 = 80 candidates, before rankForYou() drops repeats and excluded songs.
constexpr int SimilarNamesPerArtist = 8;
constexpr int RelatedUsersPerArtist = 6;
constexpr int RadioSongsPerArtist = 30;
constexpr int SimilarArtistsSearched = 12;
constexpr int SongsPerSimilarArtist = 10;
constexpr int TopArtistsSearched = 4;
constexpr int SongsPerTopArtist = 8;
constexpr int RelatedUsersAsked = 8;
constexpr int SongsPerRelatedUser = 4;
constexpr int TopArtistsOnAudius = 3;
constexpr int SongsPerAudiusTopArtist = 6;
constexpr int MixGenres = 2;
constexpr int SongsPerGenre = 15;
constexpr double GenreWeight = 0.45;
constexpr int SongsPerArtistOnPage = 3;

// Songs of one lookup, turned into candidates when they arrive; failures are left to the batch.
QCoro::Task<CandidateList> candidatesFrom(ArtistLookup source, QString argument, Convert convert)
{
    auto lookup = SourceLookup::ask<QList<Track>, QString>(std::move(source), std::move(argument));
    const QList<Track> songs = co_await std::move(lookup);
    co_return convert(songs);
}

// Wraps a lookup so that it starts when the batch runner calls it, not when it is queued.
// Everything is captured by value because the loop variables it was built from are gone by then.
std::function<QCoro::Task<CandidateList>()> job(const ArtistLookup &source, const QString &argument, const Convert &convert)
{
    return [source, argument, convert] { return candidatesFrom(source, argument, convert); };
}

QString firstArtistUpToComma(const QString &artistText)
{
    return artistText.section(QLatin1Char(','), 0, 0).trimmed();
}

// Accepts a song whose main artist matches, or whose artist text contains the key anywhere, so the
// name may also stand later in a credit with several artists.
bool byArtist(const Track &song, const QString &name)
{
    const QString key = primaryArtistKey(name);
    return primaryArtistKey(song.artist) == key || song.artist.toLower().contains(key);
}

Track labelled(Track track, const QString &label)
{
    track.label = label;
    track.isNew = false;
    return track;
}

} // namespace

RecommendationEngine::RecommendationEngine(const AppDataFolder &folder, ListenHistory &history, LikedSongs likedSongs,
                                           SpotifyUsable spotifyUsable, HiddenSongs hiddenSongs,
                                           RecommendationSources sources, Clock &clock, QObject *parent)
    : RecommendationEngineInterface(parent)
    , m_folder(folder)
    , m_history(history)
    , m_likedSongs(std::move(likedSongs))
    , m_spotifyUsable(std::move(spotifyUsable))
    , m_hiddenSongs(std::move(hiddenSongs))
    , m_sources(std::move(sources))
    , m_clock(clock)
    , m_shown(folder, SeenTracker::ForYouFileName, SeenTracker::ForYouWindowDays, clock)
    , m_exploreSeen(folder, SeenTracker::ExploreFileName, SeenTracker::ExploreWindowDays, clock)
    , m_shuffle(std::random_device{}())
{
    // Must come last: it reads through m_folder and fills m_mix, m_basedOn and m_builtAtMs, which
    // have to be constructed first.
    load();
}

RecommendationEngine::~RecommendationEngine() = default;

// --- for_you.json ---------------------------------------------------------------------------

void RecommendationEngine::load()
{
    // Each part is checked on its own, so a missing or mistyped one leaves its member at the
    // default. Without a numeric "at", m_builtAtMs stays empty and isForYouStale() reports true.
    const boost::json::object file = readJsonFile(m_folder, FileName);
    if (const boost::json::value *mix = file.if_contains("mix"); mix && mix->is_array()) {
        for (const boost::json::value &item : mix->get_array()) {
            if (!item.is_object())
                continue;
            Track track = Track::fromJson(item);
            track.label = JsonFields::text(JsonFields::find(item, "label"));
            track.isNew = false;
            m_mix.append(std::move(track));
        }
    }
    if (const boost::json::value *names = file.if_contains("basedOn"); names && names->is_array()) {
        for (const boost::json::value &name : names->get_array())
            m_basedOn.append(JsonFields::text(&name));
    }
    if (const boost::json::value *at = file.if_contains("at"); at && at->is_number())
        m_builtAtMs = JsonFields::integer(at);
}

void RecommendationEngine::save(qint64 nowMs) const
{
    boost::json::array basedOn;
    for (const QString &name : m_basedOn)
        basedOn.push_back(JsonFields::string(name));
    boost::json::array mix;
    for (const Track &track : m_mix) {
        boost::json::value json = track.toJson();
        // The label is added beside the track's own fields, under the key load() reads it back
        // from; otherwise the reasons would depend on what toJson() writes.
        if (json.is_object())
            json.get_object()["label"] = JsonFields::string(track.label);
        mix.push_back(std::move(json));
    }
    boost::json::object file;
    file["at"] = nowMs;
    file["basedOn"] = std::move(basedOn);
    file["mix"] = std::move(mix);
    writeJsonFile(m_folder, FileName, file);
}

// --- taste ----------------------------------------------------------------------------------

QList<ArtistAffinity> RecommendationEngine::topArtists() const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    // The leading :: is needed: inside the class the plain name finds this member function, not
    // the free function that takes the history.
    return ::topArtists(m_history.events(), m_likedSongs ? m_likedSongs() : QList<Track>(), now,
                        m_hiddenSongs ? m_hiddenSongs() : QSet<QString>());
}

QStringList RecommendationEngine::genreAffinity() const
{
    return ::genreAffinity(m_history.events());
}

QSet<QString> RecommendationEngine::excludedSongKeys() const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    QSet<QString> excluded = m_history.songsPlayedWithin(10, now);
    if (m_likedSongs) {
        for (const Track &track : m_likedSongs())
            excluded.insert(songKey(track));
    }
    if (m_hiddenSongs)
        excluded.unite(m_hiddenSongs());
    excluded.unite(skippedSongs(m_history.events()));
    return excluded;
}

QSet<QString> RecommendationEngine::dislikedArtistKeys() const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    return dislikedArtists(artistAffinity(m_history.events(), m_likedSongs ? m_likedSongs() : QList<Track>(), now,
                                          m_hiddenSongs ? m_hiddenSongs() : QSet<QString>()));
}

// --- the mix --------------------------------------------------------------------------------

bool RecommendationEngine::isForYouStale() const
{
    // Stale when no build time is known, when the mix is more than 6 hours old, or after 5 listens
    // since the last rebuild began.
    if (!m_builtAtMs)
        return true;
    if (m_clock.nowMs() - *m_builtAtMs > StaleAfterMs)
        return true;
    return m_history.listensSinceMixRefresh() >= StaleAfterListens;
}

RecommendationEngine::Rebuild RecommendationEngine::refresh(bool force)
{
    if (m_running)
        return m_running;
    Rebuild rebuild = std::make_shared<PendingResult<bool>>();
    // Set before runRebuild() is called, because that coroutine copies m_running as soon as it
    // starts. It may also finish without suspending and clear the member, which is why the local
    // pointer is returned.
    m_running = rebuild;
    runRebuild(force);
    return rebuild;
}

QCoro::Task<void> RecommendationEngine::runRebuild(bool force)
{
    // Held in this frame: the rebuild stays alive until it has settled.
    const Rebuild rebuild = m_running;
    // A rebuild counts as successful if this number moved. No top artists, no picks or an
    // exception in gathering leaves it unchanged, and the waiters get false.
    const int buildsBefore = m_builds;
    try {
        auto body = rebuildMix(force);
        co_await std::move(body);
    } catch (...) {
        // The body guards its own steps; this keeps a rebuild from ever staying "running".
        m_failed = true;
        m_loading = false;
        Q_EMIT changed();
    }
    // Cleared before settling, so that code reacting to the result can call refresh() and start a
    // new rebuild instead of receiving this finished one.
    m_running.reset();
    rebuild->settle(m_builds != buildsBefore);
}

QCoro::Task<void> RecommendationEngine::rebuildMix(bool force)
{
    const QList<ArtistAffinity> top = topArtists();
    // With no top artists there is nothing to search from. The mix is emptied in memory, while
    // for_you.json and m_builtAtMs keep what they held.
    if (top.isEmpty()) {
        m_mix.clear();
        m_basedOn.clear();
        Q_EMIT changed();
        co_return;
    }
    m_loading = true;
    m_failed = false;
    Q_EMIT changed();
    // Reset before the lookups, so songs played while candidates are being gathered already count
    // towards the next refresh.
    m_history.resetListensSinceMixRefresh();
    if (force)
        ++m_reshuffleCount;

    try {
        QSet<QString> currentKeys;
        // A forced rebuild is a request for different songs: each song of the present mix loses
        // 1.0 in the ranking. The penalty lowers them without barring them, so they can return
        // when candidates are few.
        if (force) {
            for (const Track &track : m_mix)
                currentKeys.insert(songKey(track));
        }
        auto gathering = gatherCandidates(top);
        const QList<MixCandidate> candidates = co_await std::move(gathering);

        // Read after the wait, so a song liked, hidden or played during the lookups is already
        // left out.
        const QSet<QString> excluded = excludedSongKeys();
        QHash<QString, double> penalties;
        for (const MixCandidate &candidate : candidates) {
            const QString key = songKey(candidate.track);
            // Songs without a recorded showing get no entry, which rankForYou() reads as a penalty
            // of 0. The check for an existing key avoids repeating the work when several sources
            // found the same song.
            if (!penalties.contains(key) && m_shown.seenAt(key))
                penalties.insert(key, m_shown.seenPenalty(key));
        }
        const QSet<QString> disliked = dislikedArtistKeys();
        const qint64 nowMs = m_clock.nowMs();
        // The reshuffle count separates forced rebuilds that read the same clock value: time 5
        // with count 2 seeds 5002, and with count 3 it seeds 5003.
        std::mt19937_64 random(quint64(nowMs) * 1000u + quint64(m_reshuffleCount));
        const QList<Track> picks = rankForYou(candidates, disliked, excluded, penalties, currentKeys, random);

        if (picks.isEmpty()) {
            // The previous mix and its build time stay in place, so the user keeps a list to play
            // from.
            m_failed = true;
        } else {
            QStringList keys;
            keys.reserve(picks.size());
            for (const Track &pick : picks)
                keys.append(songKey(pick));
            // Recorded after the penalties were read, so these picks are marked down in later
            // rebuilds and not in their own.
            m_shown.markShown(keys);
            m_mix = picks;
            m_basedOn.clear();
            for (qsizetype i = 0; i < top.size() && i < MixSeedArtists; ++i)
                m_basedOn.append(top.at(i).name);
            m_builtAtMs = nowMs;
            ++m_builds;
            save(nowMs);
        }
    } catch (...) {
        // Caught here so that the lines below still run: m_loading must be cleared and listeners
        // told, whatever step threw.
        m_failed = true;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<QList<MixCandidate>> RecommendationEngine::gatherCandidates(QList<ArtistAffinity> top)
{
    CandidateList candidates;
    if (top.isEmpty())
        co_return candidates;
    const double topScore = top.first().score;
    // Scales an artist against the first in the list, within 0.2 to 1. Scores of 10, 4 and 1 give
    // 1.0, 0.4 and 0.2, the last raised from 0.1. If the first score is zero or less, everyone
    // gets 1.0.
    const auto weightOf = [topScore](const ArtistAffinity &artist) {
        return std::clamp(topScore > 0 ? artist.score / topScore : 1.0, 0.2, 1.0);
    };
    // Holds all top artists, not just the seeds, so an artist the user already plays is neither
    // searched as "similar" nor labelled "Like ..." in a radio.
    QSet<QString> topKeys;
    for (const ArtistAffinity &artist : top)
        topKeys.insert(primaryArtistKey(artist.name));
    const qsizetype seedCount = std::min<qsizetype>(top.size(), MixSeedArtists);
    // Asked once, so that one gathering follows a single path even if the answer changes during
    // the waits below.
    const bool spotify = m_spotifyUsable && m_spotifyUsable();

    // Similar and related artists of the first five, all asked at once.
    std::vector<QCoro::Task<QStringList>> similarTasks;
    std::vector<QCoro::Task<QList<AudiusRelatedUser>>> relatedTasks;
    QList<int> relatedIndex; // top artist -> its related lookup, or -1
    for (qsizetype i = 0; i < seedCount; ++i) {
        similarTasks.push_back(SourceLookup::ask<QStringList, QString>(m_sources.similarArtists, top.at(i).name));
        if (top.at(i).audiusUserId.isEmpty()) {
            relatedIndex.append(-1);
        } else {
            // Artists without an Audius id have no related lookup, so positions in the two task
            // lists differ. If seeds 0 and 2 have ids, the index reads 0, -1, 1.
            relatedIndex.append(int(relatedTasks.size()));
            relatedTasks.push_back(
                SourceLookup::ask<QList<AudiusRelatedUser>, QString>(m_sources.relatedUsers, top.at(i).audiusUserId));
        }
    }
    auto similarAll = whenAll(std::move(similarTasks));
    auto relatedAll = whenAll(std::move(relatedTasks));
    const auto similarOutcomes = co_await std::move(similarAll);
    const auto relatedOutcomes = co_await std::move(relatedAll);

    struct Found {
        double weight;
        QString through;
    };
    // Remembers the order in which names were first found. QHash has no stable order, and the sort
    // below relies on this one for equal weights.
    QStringList similarOrder;
    QHash<QString, Found> similar;
    struct Related {
        QString id;
        QString name;
        double weight;
        QString through;
    };
    QList<Related> related;
    for (qsizetype i = 0; i < seedCount; ++i) {
        const ArtistAffinity &artist = top.at(i);
        const double w = weightOf(artist);
        // Outcomes are matched to seeds by position. A failed lookup is passed over, and the other
        // seeds still contribute.
        if (similarOutcomes[size_t(i)].ok()) {
            const QStringList &names = *similarOutcomes[size_t(i)].value;
            for (qsizetype u = 0; u < names.size() && u < SimilarNamesPerArtist; ++u) {
                const QString &name = names.at(u);
                if (topKeys.contains(primaryArtistKey(name)))
                    continue;
                // Weight falls by 8% of the seed's weight per place: the sixth name gets 0.6 x w.
                // Skipped top artists still use up a place.
                const double d = (1.0 - 0.08 * double(u)) * w;
                auto known = similar.find(name);
                if (known != similar.end()) {
                    // A name suggested by several seeds gains half of each further weight, capped
                    // at 1: 0.5 followed by 0.4 becomes 0.7. The reason keeps naming the seed that
                    // found it first.
                    known->weight = std::min(known->weight + 0.5 * d, 1.0);
                } else {
                    similarOrder.append(name);
                    similar.insert(name, Found{d, artist.name});
                }
            }
        }
        const int index = relatedIndex.at(i);
        if (index >= 0 && relatedOutcomes[size_t(index)].ok()) {
            const QList<AudiusRelatedUser> &users = *relatedOutcomes[size_t(index)].value;
            for (qsizetype v = 0; v < users.size() && v < RelatedUsersPerArtist; ++v) {
                const AudiusRelatedUser &user = users.at(v);
                Related entry{user.id, user.name, (1.0 - 0.1 * double(v)) * w, artist.name};
                // A user related to several seeds is kept once. The later seed replaces the weight
                // and reason, but the entry keeps its place in the list, which decides whether it
                // is among the eight users asked.
                const auto same = std::find_if(related.begin(), related.end(), [&](const Related &r) { return r.id == user.id; });
                if (same != related.end())
                    *same = std::move(entry);
                else
                    related.append(std::move(entry));
            }
        }
    }

    struct SimilarEntry {
        QString name;
        double weight;
        QString through;
    };
    QList<SimilarEntry> similarList;
    for (const QString &name : similarOrder)
        similarList.append({name, similar.value(name).weight, similar.value(name).through});
    // Sorting comes before the cut to twelve searched artists, so the strongest suggestions are
    // the ones looked up.
    std::stable_sort(similarList.begin(), similarList.end(),
                     [](const SimilarEntry &a, const SimilarEntry &b) { return a.weight > b.weight; });
    QHash<QString, double> similarWeights;
    for (const SimilarEntry &entry : similarList) {
        const QString key = primaryArtistKey(entry.name);
        // Different spellings can share one key. As the list is sorted, the first one inserted
        // carries the highest weight.
        if (!similarWeights.contains(key))
            similarWeights.insert(key, entry.weight);
    }

    // The order in which batches are added matters: rankForYou() keeps the first copy of a song,
    // so an earlier source decides its weight, reason and "More from" flag.
    const auto append = [&candidates](std::vector<CandidateList> batches) {
        for (CandidateList &batch : batches)
            candidates.append(std::move(batch));
    };

    if (spotify) {
        // The top artists' radios.
        std::vector<std::function<QCoro::Task<CandidateList>()>> radios;
        for (qsizetype i = 0; i < seedCount; ++i) {
            const ArtistAffinity &artist = top.at(i);
            const double w = weightOf(artist);
            const QString name = artist.name;
            // Captures copies, since the conversion runs once the songs arrive.
            radios.push_back(job(m_sources.artistRadio, name, [w, name, topKeys, similarWeights](const QList<Track> &songs) {
                CandidateList found;
                for (qsizetype place = 0; place < songs.size() && place < RadioSongsPerArtist; ++place) {
                    const Track &song = songs.at(place);
                    const QString key = primaryArtistKey(song.artist);
                    const bool byTop = topKeys.contains(key);
                    // With w = 0.6, a top artist's song weighs 0.6, another song 0.51, and a song
                    // by a similar artist 0.66. The cap keeps the bonus from passing 1.
                    const double weight = std::min((byTop ? w : 0.85 * w) + (similarWeights.contains(key) ? 0.15 : 0.0), 1.0);
                    const QString reason = byTop ? QStringLiteral("More from ") + firstArtistUpToComma(song.artist)
                                                 : QStringLiteral("Like ") + name;
                    // Six neighbouring radio songs share a rank, so 30 songs span ranks 0 to 4 and
                    // the tail of a radio is not pushed down too hard.
                    found.append(MixCandidate{song, weight, reason, byTop, int(place / 6)});
                }
                return found;
            }));
        }
        auto radioRun = runInBatchesOfFour(std::move(radios));
        append(co_await std::move(radioRun));

        // Songs by the similar artists, then by the top artists.
        std::vector<std::function<QCoro::Task<CandidateList>()>> searches;
        for (qsizetype i = 0; i < similarList.size() && i < SimilarArtistsSearched; ++i) {
            const SimilarEntry entry = similarList.at(i);
            searches.push_back(job(m_sources.songsByArtist, entry.name, [entry](const QList<Track> &songs) {
                CandidateList found;
                for (const Track &song : songs) {
                    // Counts matching songs, not results read, so wrong hits in the search use up
                    // neither the limit nor a rank.
                    if (found.size() >= SongsPerSimilarArtist)
                        break;
                    if (byArtist(song, entry.name))
                        found.append(MixCandidate{song, entry.weight, QStringLiteral("Like ") + entry.through, false,
                                                  int(found.size())});
                }
                return found;
            }));
        }
        for (qsizetype i = 0; i < top.size() && i < TopArtistsSearched; ++i) {
            const QString name = top.at(i).name;
            const double w = weightOf(top.at(i));
            searches.push_back(job(m_sources.songsByArtist, name, [name, w](const QList<Track> &songs) {
                CandidateList found;
                for (const Track &song : songs) {
                    if (found.size() >= SongsPerTopArtist)
                        break;
                    if (byArtist(song, name))
                        found.append(MixCandidate{song, w, QStringLiteral("More from ") + name, true, int(found.size())});
                }
                return found;
            }));
        }
        auto searchRun = runInBatchesOfFour(std::move(searches));
        append(co_await std::move(searchRun));
    }

    // Audius: the related users' songs, then the top artists' own.
    std::vector<std::function<QCoro::Task<CandidateList>()>> audius;
    // Takes the users in the order they were found, not by weight. This part runs whether or not
    // Spotify is usable.
    for (qsizetype i = 0; i < related.size() && i < RelatedUsersAsked; ++i) {
        const Related entry = related.at(i);
        audius.push_back(job(m_sources.userTracks, entry.id, [entry](const QList<Track> &songs) {
            CandidateList found;
            for (qsizetype place = 0; place < songs.size() && place < SongsPerRelatedUser; ++place)
                found.append(MixCandidate{songs.at(place), entry.weight, QStringLiteral("Like ") + entry.through, false, int(place)});
            return found;
        }));
    }
    int onAudius = 0;
    // Walks the whole list until three artists with an Audius id are found, so it can reach beyond
    // the five seeds. With ids at places 0, 4 and 9, those three are asked.
    for (const ArtistAffinity &artist : top) {
        if (onAudius >= TopArtistsOnAudius)
            break;
        if (artist.audiusUserId.isEmpty())
            continue;
        ++onAudius;
        const QString name = artist.name;
        const double w = weightOf(artist);
        audius.push_back(job(m_sources.userTracks, artist.audiusUserId, [name, w](const QList<Track> &songs) {
            CandidateList found;
            for (qsizetype place = 0; place < songs.size() && place < SongsPerAudiusTopArtist; ++place)
                found.append(MixCandidate{songs.at(place), w, QStringLiteral("More from ") + name, true, int(place)});
            return found;
        }));
    }
    auto audiusRun = runInBatchesOfFour(std::move(audius));
    append(co_await std::move(audiusRun));

    // Genres fill in when the other sources are thin. The count is taken before repeats and
    // excluded songs are removed, so passing this check does not guarantee a full mix.
    if (!spotify || candidates.size() < ForYouRanking::MixSize) {
        const QStringList genres = genreAffinity().mid(0, MixGenres);
        for (const QString &genre : genres) {
            QList<Track> songs;
            try {
                auto lookup = SourceLookup::ask<QList<Track>, QString>(m_sources.genreTrending, genre);
                songs = co_await std::move(lookup);
            } catch (...) {
                // A genre that fails is skipped, so the candidates gathered so far are not lost.
                continue;
            }
            for (qsizetype place = 0; place < songs.size() && place < SongsPerGenre; ++place)
                candidates.append(MixCandidate{songs.at(place), GenreWeight, QStringLiteral("Popular in ") + genre, false,
                                               int(place / 3)});
        }
    }
    co_return candidates;
}

// --- the "For you" feed ---------------------------------------------------------------------

void RecommendationEngine::resetForYouPaging()
{
    // The queue and the used names must be cleared together: spotifyForYouPage() seeds itself
    // again when both are empty, and with names left behind an empty queue would mean the end of
    // the feed.
    m_artistQueue.clear();
    m_usedNames.clear();
    m_trendingOffset = 0;
}

QCoro::Task<QList<Track>> RecommendationEngine::genreFeedPage(QString genre, int page)
{
    // Songs of the last three days wait behind the rest; hidden ones never show.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    auto feed = ::genreFeedPage(m_sources, m_spotifyUsable && m_spotifyUsable(), &m_exploreSeen, m_history.songsPlayedWithin(3, now),
                                m_hiddenSongs ? m_hiddenSongs() : QSet<QString>(), std::move(genre), page);
    co_return co_await std::move(feed);
}

QCoro::Task<QList<Track>> RecommendationEngine::nextForYouPage()
{
    const QList<ArtistAffinity> top = topArtists();
    QList<Track> page;
    if (m_spotifyUsable && m_spotifyUsable()) {
        auto building = spotifyForYouPage(top);
        page = co_await std::move(building);
    } else {
        auto building = trendingForYouPage();
        page = co_await std::move(building);
    }

    // Worked out after the page has arrived, so actions taken during the wait count here too.
    const QSet<QString> excluded = excludedSongKeys();
    const QSet<QString> disliked = dislikedArtistKeys();
    QHash<QString, int> perArtist;
    QList<Track> kept;
    for (const Track &song : std::as_const(page)) {
        const QString artistKey = primaryArtistKey(song.artist);
        if (excluded.contains(songKey(song)) || disliked.contains(artistKey))
            continue;
        // Counts songs that passed the exclusions, so the first three usable songs of an artist
        // stay and the fourth is dropped.
        if (++perArtist[artistKey] > SongsPerArtistOnPage)
            continue;
        kept.append(song);
    }
    // Shuffled last, so the limit above keeps each artist's earliest songs in source order, and
    // the shuffle affects just their placing.
    std::shuffle(kept.begin(), kept.end(), m_shuffle);
    co_return kept;
}

QCoro::Task<QList<Track>> RecommendationEngine::spotifyForYouPage(QList<ArtistAffinity> top)
{
    // Both empty means the feed is at its start. An empty queue with used names means the artists
    // have run out, and the page comes back empty instead of starting over.
    if (m_artistQueue.isEmpty() && m_usedNames.isEmpty()) {
        for (const ArtistAffinity &artist : top)
            m_artistQueue.append(artist.name);
        std::vector<QCoro::Task<QStringList>> lookups;
        for (qsizetype i = 0; i < top.size() && i < MixSeedArtists; ++i)
            lookups.push_back(SourceLookup::ask<QStringList, QString>(m_sources.similarArtists, top.at(i).name));
        auto all = whenAll(std::move(lookups));
        const auto outcomes = co_await std::move(all);
        for (const auto &outcome : outcomes) {
            if (outcome.ok())
                m_artistQueue.append(*outcome.value);
        }
    }

    QStringList names;
    while (names.size() < ForYouPageArtists && !m_artistQueue.isEmpty()) {
        const QString name = m_artistQueue.takeFirst();
        const QString lower = name.toLower();
        if (m_usedNames.contains(lower))
            continue;
        // Marked before its radio is asked, so an artist whose lookup fails is not tried again
        // until paging is reset. Lower case makes two spellings that differ in capitals count as
        // one.
        m_usedNames.insert(lower);
        names.append(name);
    }

    std::vector<QCoro::Task<QList<Track>>> radios;
    for (const QString &name : std::as_const(names))
        radios.push_back(SourceLookup::ask<QList<Track>, QString>(m_sources.artistRadio, name));
    auto all = whenAll(std::move(radios));
    const auto outcomes = co_await std::move(all);

    QList<Track> page;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!outcomes[size_t(i)].ok())
            continue;
        const QString label = QStringLiteral("Like ") + names.at(i);
        for (const Track &song : *outcomes[size_t(i)].value) {
            page.append(labelled(song, label));
            const QString artist = firstArtistUpToComma(song.artist);
            // New artists heard in a radio extend the queue, which is how the feed goes on past
            // its first names. One artist may be queued several times; the loop that takes names
            // out drops the repeats.
            if (!artist.isEmpty() && !m_usedNames.contains(artist.toLower()))
                m_artistQueue.append(artist);
        }
    }
    co_return page;
}

QCoro::Task<QList<Track>> RecommendationEngine::trendingForYouPage()
{
    const QStringList genres = genreAffinity().mid(0, MixGenres);
    // All lists on a page share this offset, read before it is moved on.
    const int offset = m_trendingOffset;
    std::vector<QCoro::Task<QList<Track>>> lookups;
    QStringList labels;
    for (const QString &genre : genres) {
        lookups.push_back(SourceLookup::ask<QList<Track>, QString, int>(m_sources.trendingPage, genre, offset));
        labels.append(QStringLiteral("Popular in ") + genre);
    }
    // Added whatever the genres are, so a user without genre history still gets a page. Each
    // lookup needs its label at the same position, because the results are matched by index below.
    lookups.push_back(SourceLookup::ask<QList<Track>, QString, int>(m_sources.trendingPage, QString(), offset));
    labels.append(QStringLiteral("Trending"));
    // Moved before the wait, so another call made meanwhile asks for the next stretch: 0, then 40,
    // then 80. It moves even if lookups fail, so a failed stretch is not asked for again until a
    // reset.
    m_trendingOffset += TrendingPageSize;

    auto all = whenAll(std::move(lookups));
    const auto outcomes = co_await std::move(all);
    QList<Track> page;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].ok())
            continue;
        for (const Track &song : *outcomes[i].value)
            page.append(labelled(song, labels.at(qsizetype(i))));
    }
    co_return page;
}
