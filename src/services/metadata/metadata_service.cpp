/*
 * Asks Deezer, ListenBrainz, MusicBrainz, iTunes and Wikipedia about artists and genres and turns
 * their JSON into tracks, names, radios and biographies. GETs pass through getJson, which throws
 * for anything but a 200; Deezer calls add a check for errors sent inside a 200. Similar artists
 * combine two sources, outlast the failure of either and are kept in a JSON file. Other remembered
 * answers live in hash maps as long as the service does, and a failed request leaves nothing in
 * them. Artist names are lower-cased as keys, but not trimmed.
 */
#include "services/metadata/metadata_service.h"

#include "core/appdata/json_files.h"
#include "core/net/http_error.h"
#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/time/clock.h"
#include "services/charts/apple_artwork.h"
#include "services/metadata/locale_country_code.h"
#include "services/metadata/merge_similar_artist_lists.h"
#include "services/metadata/metadata_endpoints.h"
#include "core/net/quoted_query_term.h"

#include <QRegularExpression>

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <vector>

namespace {

using Query = QList<std::pair<QString, QString>>;

constexpr qsizetype ArtistRadioLimit = 40;
constexpr qsizetype RelatedNamesLimit = 10;
constexpr qsizetype RelatedArtistsLimit = 14;
constexpr qsizetype RadioTracksLimit = 40;
constexpr qsizetype ListenBrainzNamesLimit = 12;
constexpr qsizetype ItunesSongsLimit = 10;
// Counts titles looked at, not pages fetched: a title skipped for its name still uses up one of
// the four.
constexpr qsizetype WikipediaTitlesTried = 4;
constexpr qsizetype RoleTextLength = 300;
constexpr qint64 MinimumMusicBrainzScore = 90;
// A new number makes every stored list of similar artists stale at once, because similarArtists
// accepts only entries that carry it. The id map under "_mbid" has no version and stays in use.
constexpr int CacheVersion = 2;

const char *const MbidKey = "_mbid";
const char *const ListenBrainzAlgorithm =
    "session_based_days_7500_session_300_contribution_5_threshold_10_limit_100_filter_True_skip_30";

// The wait for the first answer and the wait for the body share one limit; only the total differs
// between callers.
HttpRequestOptions requestOptions(qint64 totalTimeoutMs)
{
    HttpRequestOptions options;
    options.connectTimeoutMs = MetadataService::ConnectTimeoutMs;
    options.responseTimeoutMs = MetadataService::ResponseTimeoutMs;
    options.bodyTimeoutMs = MetadataService::ResponseTimeoutMs;
    options.totalTimeoutMs = totalTimeoutMs;
    return options;
}

// Compares as double because a number read back from JSON may be held as a signed, unsigned or
// floating value. A missing value is simply no match.
bool isNumber(const boost::json::value *value, double wanted)
{
    return value && value->is_number() && value->to_number<double>() == wanted;
}

std::string jsonKey(const QString &text)
{
    return text.toStdString();
}

// The "data" list of a Deezer answer, or nothing.
const boost::json::array *dataList(const boost::json::value &answer, std::string_view key = "data")
{
    // The result points into the answer, so the answer must outlive it. iTunes and MusicBrainz
    // answers use the same helper with "results" and "artists" as the key.
    if (!answer.is_object())
        return nullptr;
    const boost::json::value *data = answer.get_object().if_contains(key);
    return data && data->is_array() ? &data->get_array() : nullptr;
}

const boost::json::object *firstDataObject(const boost::json::value &answer, std::string_view key = "data")
{
    // Looks at the first element only: if that one is not an object, later ones are not tried. The
    // searches that use this ask for a single result.
    const boost::json::array *data = dataList(answer, key);
    if (!data || data->empty() || !data->front().is_object())
        return nullptr;
    return &data->front().get_object();
}

// The "name" of every map of "data" that has a text name, up to `limit`.
QStringList namesOf(const boost::json::value &answer, qsizetype limit)
{
    QStringList names;
    if (const boost::json::array *data = dataList(answer)) {
        for (const boost::json::value &element : *data) {
            // The limit counts names kept, so elements without a usable name do not use it up.
            if (names.size() >= limit)
                break;
            if (!element.is_object())
                continue;
            if (const auto name = ReplyJson::text(element.get_object(), "name"))
                names.append(*name);
        }
    }
    return names;
}

QString firstText(const boost::json::object &object, std::initializer_list<std::string_view> keys)
{
    // The order of the keys is the order of preference. A key whose text is present but empty
    // still wins over the later ones.
    for (const std::string_view key : keys) {
        if (const auto text = ReplyJson::text(object, key))
            return *text;
    }
    return QString();
}

// Deezer's genre ids for our genre names; other genres take Deezer's list of all radios.
QList<int> deezerGenreIds(const QString &genre)
{
    // The match is exact, case included: "Pop" gives an id, while "pop" gives an empty list and so
    // leads to the list of all radios.
    if (genre == QLatin1String("Electronic"))
        return {106, 113};
    if (genre == QLatin1String("Hip-Hop/Rap"))
        return {116};
    if (genre == QLatin1String("Pop"))
        return {132};
    if (genre == QLatin1String("Rock"))
        return {152};
    return {};
}

const QRegularExpression &lofiMoodWords()
{
    // Matches parts of words in any case, so "Chillout" passes through "chill". The expression is
    // built once, on the first call.
    static const QRegularExpression words(
        QStringLiteral("chill|focus|acoustic|relax|ambient|lounge|sleep|study|jazz|soul|afternoon"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words;
}

const QRegularExpression &musicianRoleWords()
{
    // Only "dj" needs word boundaries: its two letters also occur inside ordinary words such as
    // "adjust".
    static const QRegularExpression words(
        QStringLiteral("singer|rapper|musician|band|songwriter|composer|producer|\\bdj\\b|duo|group|vocalist|artist"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words;
}

} // namespace

// The base addresses are taken once, here, so an override must be in place before the service is
// created. The MusicBrainz gate starts as already open, which leaves the first lookup with only
// its own pause to wait for.
MetadataService::MetadataService(const AppDataFolder &appFolder, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_appFolder(appFolder)
    , m_clock(clock)
    , m_deezer(MetadataEndpoints::deezer())
    , m_musicBrainz(MetadataEndpoints::musicBrainz())
    , m_listenBrainz(MetadataEndpoints::listenBrainz())
    , m_itunes(MetadataEndpoints::itunes())
    , m_wikipedia(MetadataEndpoints::wikipedia())
    , m_musicBrainzGate(PendingResult<bool>::finished(true))
    , m_http(messages(), clock)
{
    m_http.setUserAgent(userAgent());
}

MetadataService::~MetadataService() = default;

QByteArray MetadataService::userAgent()
{
    return QByteArrayLiteral("Tallowen/0.2 (personal music app)");
}

HttpMessages MetadataService::messages()
{
    return {
        QStringLiteral("Couldn’t reach the music information services. Check your connection and try again."),
        QStringLiteral("The music information services are taking too long to answer. Try again."),
        QStringLiteral("The music information services couldn’t answer right now. Try again later."),
        QStringLiteral("The music information services sent an answer Tallowen can’t read. Try again later."),
    };
}

QCoro::Task<boost::json::value> MetadataService::getJson(QUrl url)
{
    const HttpResponse response = co_await m_http.get(url, requestOptions(GetJsonTimeoutMs));
    // Every other status becomes an exception that carries the status, so callers only ever handle
    // the JSON of a 200.
    if (response.status != 200) {
        throw HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(response.status), m_http.messages().status,
                        url, response.status);
    }
    co_return m_http.parseJson(response.body, url);
}

QCoro::Task<boost::json::value> MetadataService::deezerJson(QUrl url)
{
    boost::json::value answer = co_await getJson(url);
    // Deezer reports its failures (a spent quota, an unknown object) as a 200 with an "error"
    // object: that is no answer, and nothing may be remembered from it.
    if (answer.is_object()) {
        if (const boost::json::value *error = answer.get_object().if_contains("error"); error && !error->is_null()) {
            static const boost::json::object none;
            // An "error" that is not an object still counts as a failure; the empty object then
            // stands in for its details, and the message simply has no code or text. It is static
            // because the reference must stay valid until the exception is built.
            const boost::json::object &details = error->is_object() ? error->get_object() : none;
            throw HttpError(HttpError::Kind::BadBody,
                            QStringLiteral("Deezer error %1: %2")
                                .arg(ReplyJson::text(details, "code", QString()), ReplyJson::text(details, "message", QString())),
                            m_http.messages().status, url);
        }
    }
    co_return answer;
}

// The path must arrive percent-encoded, since it is joined as it is; only the query values go
// through the builder.
QUrl MetadataService::deezerUrl(const QString &encodedPath, const Query &query) const
{
    QueryBuilder builder;
    for (const auto &[key, value] : query)
        builder.add(key, value);
    const QUrl url = QueryBuilder::join(m_deezer, encodedPath.toUtf8());
    return builder.isEmpty() ? url : builder.applyTo(url);
}

// --- Deezer -------------------------------------------------------------------------------------

QCoro::Task<std::optional<qint64>> MetadataService::deezerArtistId(QString artistName)
{
    const QString key = artistName.toLower();
    // A known "not found" is remembered too: the stored value is then an empty optional, and it is
    // returned here without a new search.
    if (const auto known = m_deezerIdByName.constFind(key); known != m_deezerIdByName.cend())
        co_return known.value();

    Query query;
    query.append({QStringLiteral("q"), artistName});
    query.append({QStringLiteral("limit"), QStringLiteral("1")});
    const boost::json::value answer = co_await deezerJson(deezerUrl(QStringLiteral("/search/artist"), query));

    std::optional<qint64> id;
    if (const boost::json::object *artist = firstDataObject(answer)) {
        // Only an exact match counts: a near name would bring another artist's songs.
        const QString found = ReplyJson::text(*artist, "name", QString()).toLower().trimmed();
        // Both sides are lower-cased and trimmed, so " Adele" matches "adele", while "Adele
        // Tribute" does not and gives no id.
        if (found == key.trimmed()) {
            if (const boost::json::value *value = artist->if_contains("id"))
                id = ReplyJson::integer(*value);
        }
    }
    // Reached only after an answer, because deezerJson throws on failure. A lost connection is
    // therefore never remembered as an artist that Deezer lacks.
    m_deezerIdByName.insert(key, id);
    co_return id;
}

QCoro::Task<QList<Track>> MetadataService::deezerArtistRadio(QString artistName)
{
    const std::optional<qint64> id = co_await deezerArtistId(artistName);
    // An artist without an exact match gives an empty list rather than an error; only failed
    // requests throw.
    if (!id)
        co_return QList<Track>();
    Query query;
    query.append({QStringLiteral("limit"), QString::number(ArtistRadioLimit)});
    const boost::json::value answer = co_await deezerJson(deezerUrl(QStringLiteral("/artist/%1/radio").arg(*id), query));
    // The limit is applied again here, so the caller gets at most 40 tracks however many the
    // answer holds.
    co_return parseDeezerTracks(answer).mid(0, ArtistRadioLimit);
}

QCoro::Task<QStringList> MetadataService::deezerRelatedNames(QString artistName)
{
    const std::optional<qint64> id = co_await deezerArtistId(artistName);
    if (!id)
        co_return QStringList();
    Query query;
    query.append({QStringLiteral("limit"), QString::number(RelatedNamesLimit)});
    const boost::json::value answer = co_await deezerJson(deezerUrl(QStringLiteral("/artist/%1/related").arg(*id), query));
    co_return namesOf(answer, RelatedNamesLimit);
}

QCoro::Task<QList<SimilarArtist>> MetadataService::deezerRelatedArtists(QString artistName)
{
    const QString key = artistName.toLower();
    // This map is separate from m_deezerIdByName: this method makes its own search and shares no
    // ids with deezerArtistId.
    if (const auto known = m_deezerRelatedByName.constFind(key); known != m_deezerRelatedByName.cend())
        co_return known.value();

    Query search;
    search.append({QStringLiteral("q"), artistName});
    search.append({QStringLiteral("limit"), QStringLiteral("1")});
    const boost::json::value found = co_await deezerJson(deezerUrl(QStringLiteral("/search/artist"), search));
    const boost::json::object *artist = firstDataObject(found);
    const std::optional<QString> id = artist ? ReplyJson::text(*artist, "id") : std::nullopt;
    // Leaves before the insert below, so an artist that was not found is searched again on the
    // next call. A found artist with no relatives is stored as an empty list.
    if (!id || id->isEmpty())
        co_return QList<SimilarArtist>();

    Query query;
    query.append({QStringLiteral("limit"), QString::number(RelatedArtistsLimit)});
    // The id is handled as text here, so it is encoded before it becomes part of the path.
    const QString path = QStringLiteral("/artist/%1/related").arg(QString::fromLatin1(QueryBuilder::encodePathSegment(*id)));
    const boost::json::value answer = co_await deezerJson(deezerUrl(path, query));

    QList<SimilarArtist> artists;
    if (const boost::json::array *data = dataList(answer)) {
        for (const boost::json::value &element : *data) {
            if (artists.size() >= RelatedArtistsLimit)
                break;
            if (!element.is_object())
                continue;
            const boost::json::object &related = element.get_object();
            const std::optional<QString> name = ReplyJson::text(related, "name");
            if (!name)
                continue;
            SimilarArtist similar;
            similar.name = *name;
            // Takes the medium picture only when there is no big one; with neither, the picture is
            // an empty string and the artist is still listed.
            similar.picture = firstText(related, {"picture_big", "picture_medium"});
            artists.append(similar);
        }
    }
    m_deezerRelatedByName.insert(key, artists);
    co_return artists;
}

QCoro::Task<QList<DeezerRadio>> MetadataService::genreRadios(QString genre)
{
    std::shared_ptr<PendingResult<QList<DeezerRadio>>> lookup = m_genreRadiosByGenre.value(genre);
    if (!lookup) {
        // The lookup is held as a PendingResult because a QCoro task can be awaited only once,
        // while several callers may wait for the same genre. Once finished it stays in the map and
        // answers later calls.
        lookup = PendingResult<QList<DeezerRadio>>::start(lookUpGenreRadios(genre));
        // Remembered at once, so callers that come while it runs share it.
        m_genreRadiosByGenre.insert(genre, lookup);
    }
    try {
        co_return co_await lookup->wait();
    } catch (...) {
        // A failure is not kept for the run: the next caller asks again.
        if (m_genreRadiosByGenre.value(genre) == lookup)
            m_genreRadiosByGenre.remove(genre);
        throw;
    }
}

QCoro::Task<QList<DeezerRadio>> MetadataService::lookUpGenreRadios(QString genre)
{
    QList<QUrl> urls;
    const QList<int> ids = deezerGenreIds(genre);
    for (const int id : ids)
        urls.append(deezerUrl(QStringLiteral("/genre/%1/radios").arg(id)));
    // A genre without ids of its own asks for the full list. "Lo-Fi" is one of these, and its
    // radios are then picked by title further down.
    if (urls.isEmpty())
        urls.append(deezerUrl(QStringLiteral("/radio")));

    // All at the same time, read in order.
    std::vector<QCoro::Task<boost::json::value>> requests;
    for (const QUrl &url : std::as_const(urls))
        requests.push_back(deezerJson(url));
    std::vector<boost::json::value> answers;
    // Awaiting in the order of the addresses keeps the radios in a fixed order, whichever answer
    // comes first; genreRadioTracks relies on it for its numbers. One failed request fails the
    // whole lookup.
    for (QCoro::Task<boost::json::value> &request : requests)
        answers.push_back(co_await request);

    const bool moodsOnly = genre == QLatin1String("Lo-Fi");
    QList<DeezerRadio> radios;
    for (const boost::json::value &answer : answers) {
        const boost::json::array *data = dataList(answer);
        if (!data)
            continue;
        for (const boost::json::value &element : *data) {
            if (!element.is_object())
                continue;
            const boost::json::object &radio = element.get_object();
            const boost::json::value *idValue = radio.if_contains("id");
            const std::optional<qint64> id = idValue ? ReplyJson::integer(*idValue) : std::nullopt;
            if (!id)
                continue;
            const QString title = ReplyJson::text(radio, "title", QString()).trimmed();
            // For "Lo-Fi" a radio without a title is dropped here, as no mood word can match. For
            // other genres it is kept, and genreRadioTracks gives it a label of its own.
            if (moodsOnly && !lofiMoodWords().match(title).hasMatch())
                continue;
            // Lists are joined one after another without removing repeats. If the first Electronic
            // list holds 5 radios, number 5 is the first radio of the second list.
            radios.append({*id, title});
        }
    }
    co_return radios;
}

QCoro::Task<QList<Track>> MetadataService::genreRadioTracks(QString genre, int radioNumber)
{
    const QList<DeezerRadio> radios = co_await genreRadios(genre);
    // Numbers count from 0. A number past the end gives an empty list, so a caller can count
    // upwards until nothing comes back.
    if (radioNumber < 0 || radioNumber >= radios.size())
        co_return QList<Track>();
    const DeezerRadio radio = radios.at(radioNumber);
    Query query;
    query.append({QStringLiteral("limit"), QString::number(RadioTracksLimit)});
    const boost::json::value answer = co_await deezerJson(deezerUrl(QStringLiteral("/radio/%1/tracks").arg(radio.id), query));
    // The label names where the tracks came from: a radio titled "Jazz" gives "Jazz radio", and
    // one without a title gives "Hand-picked".
    const QString label = radio.title.isEmpty() ? QStringLiteral("Hand-picked") : radio.title + QStringLiteral(" radio");
    QList<Track> tracks = parseDeezerTracks(answer).mid(0, RadioTracksLimit);
    for (Track &track : tracks)
        track.label = label;
    co_return tracks;
}

QList<Track> MetadataService::parseDeezerTracks(const boost::json::value &answer)
{
    QList<Track> tracks;
    const boost::json::array *data = dataList(answer);
    if (!data)
        return tracks;
    for (const boost::json::value &element : *data) {
        if (!element.is_object())
            continue;
        const boost::json::object &song = element.get_object();
        const boost::json::value *artist = song.if_contains("artist");
        // Skips a song without a title or an artist object. A missing album is accepted and only
        // leaves the artwork empty.
        if (!ReplyJson::has(song, "title") || !artist || !artist->is_object())
            continue;
        const boost::json::object &album = ReplyJson::object(song, "album");
        Track track;
        // The prefix keeps Deezer ids apart from the "it:" ids of iTunes tracks, which could
        // otherwise hold the same number.
        track.id = QStringLiteral("dz:") + ReplyJson::text(song, "id", QString());
        // Prefers the short title and falls back to the full one.
        track.title = firstText(song, {"title_short", "title"});
        track.artist = ReplyJson::text(artist->get_object(), "name", QString());
        track.duration = ReplyJson::integer(song, "duration");
        track.artwork = ReplyJson::text(album, "cover_big", QString());
        track.artworkLarge = ReplyJson::text(album, "cover_xl", QString());
        track.source = QStringLiteral("chart");
        tracks.append(track);
    }
    return tracks;
}

// --- Similar artists ----------------------------------------------------------------------------

boost::json::object &MetadataService::similarCache()
{
    // The file is read on first use only; from then on this object is the working copy, and each
    // write saves all of it. Do not keep pointers into it across a co_await, because another
    // lookup may insert meanwhile and move the entries.
    if (!m_similarCache)
        m_similarCache = readJsonFile(m_appFolder, similarArtistsFileName());
    return *m_similarCache;
}

QCoro::Task<QStringList> MetadataService::similarArtists(QString artistName)
{
    const QString key = artistName.toLower();
    // The id map lives under "_mbid": an artist of that name is looked up but never stored there.
    const bool storable = key != QLatin1String(MbidKey);
    if (storable) {
        const boost::json::value *entry = similarCache().if_contains(jsonKey(key));
        if (entry && entry->is_object()) {
            const boost::json::object &cached = entry->get_object();
            const boost::json::value *version = cached.if_contains("v");
            const boost::json::value *at = cached.if_contains("at");
            // An entry of another version, or one without a time, is passed over and later
            // replaced by the fresh result.
            if (isNumber(version, CacheVersion) && at && at->is_number()) {
                if (double(m_clock.nowMs()) - at->to_number<double>() < double(SimilarCacheAgeMs)) {
                    QStringList names;
                    const boost::json::value *list = cached.if_contains("names");
                    if (list && list->is_array()) {
                        for (const boost::json::value &name : list->get_array()) {
                            if (const auto text = ReplyJson::text(name))
                                names.append(*text);
                        }
                    }
                    co_return names;
                }
            }
        }
    }

    // Both sources at the same time; neither can fail this lookup.
    QCoro::Task<QStringList> deezer = deezerRelatedNamesOrEmpty(artistName);
    QCoro::Task<QStringList> listenBrainz = listenBrainzSimilarOrEmpty(artistName);
    const QStringList deezerNames = co_await deezer;
    const QStringList listenBrainzNames = co_await listenBrainz;

    const QStringList merged = mergeSimilarArtistLists(deezerNames, listenBrainzNames);
    // An empty result is not stored, since it may only mean that both sources failed. The next
    // call then asks again instead of showing nothing until the entry expires.
    if (merged.isEmpty() || !storable)
        co_return merged;

    boost::json::array names;
    for (const QString &name : merged)
        names.emplace_back(jsonKey(name));
    boost::json::object entry;
    entry["v"] = CacheVersion;
    entry["at"] = m_clock.nowMs();
    entry["names"] = std::move(names);
    // The cache is fetched anew rather than kept from before the awaits, as other lookups may have
    // changed it by now.
    similarCache()[jsonKey(key)] = std::move(entry);
    // The whole object is written, so ids that lookUpMusicBrainzId has added in memory reach the
    // file here as well.
    writeJsonFile(m_appFolder, similarArtistsFileName(), similarCache());
    co_return merged;
}

QCoro::Task<QStringList> MetadataService::deezerRelatedNamesOrEmpty(QString artistName)
{
    // Turns a failure into an empty list, so that the names from ListenBrainz still count when
    // Deezer cannot be reached.
    try {
        co_return co_await deezerRelatedNames(artistName);
    } catch (const std::exception &) {
        co_return QStringList();
    }
}

QCoro::Task<QStringList> MetadataService::listenBrainzSimilarOrEmpty(QString artistName)
{
    try {
        QCoro::Task<QStringList> lookup = listenBrainzSimilar(artistName);
        // One limit covers the whole chain: the wait at the MusicBrainz gate, the id search and
        // the ListenBrainz request. When it runs out there is no value, which becomes an empty
        // list below.
        const std::optional<QStringList> names = co_await awaitWithin(m_clock, ListenBrainzLimitMs, this, std::move(lookup));
        co_return names.value_or(QStringList());
    } catch (const std::exception &) {
        co_return QStringList();
    }
}

QCoro::Task<QStringList> MetadataService::listenBrainzSimilar(QString artistName)
{
    const QString key = artistName.toLower();
    std::optional<QString> mbid;
    // A stored id skips the MusicBrainz search and with it the wait at the gate. The pointer is
    // used only before the first co_await, while the cache cannot change.
    const boost::json::value *ids = similarCache().if_contains(MbidKey);
    if (ids && ids->is_object()) {
        if (const auto stored = ReplyJson::text(ids->get_object(), jsonKey(key)); stored && !stored->isEmpty())
            mbid = stored;
    }
    if (!mbid) {
        mbid = co_await lookUpMusicBrainzId(artistName);
        // Without an id ListenBrainz cannot be asked. That is an ordinary empty result, not a
        // failure.
        if (!mbid)
            co_return QStringList();
    }

    boost::json::object request;
    request["artist_mbids"] = boost::json::array{boost::json::value(jsonKey(*mbid))};
    request["algorithm"] = ListenBrainzAlgorithm;
    // The body is a list holding one request object, and the artist id sits in a list of its own
    // inside that object.
    const std::string body = boost::json::serialize(boost::json::array{request});
    const QUrl url = QueryBuilder::join(m_listenBrainz, QByteArrayLiteral("/similar-artists/json"));
    const HttpResponse response = co_await m_http.post(url, QByteArray::fromStdString(body), QByteArrayLiteral("application/json"), requestOptions(0));
    if (response.status != 200) {
        throw HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(response.status), messages().status, url,
                        response.status);
    }
    const boost::json::value answer = m_http.parseJson(response.body, url);
    if (!answer.is_array())
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Similar artists answer is not a list"), messages().badBody, url);

    QStringList names;
    const boost::json::array &list = answer.get_array();
    // The limit counts elements looked at, unlike in namesOf: an element without a name among the
    // first 12 makes the result shorter.
    for (size_t i = 0; i < list.size() && qsizetype(i) < ListenBrainzNamesLimit; ++i) {
        if (!list[i].is_object())
            continue;
        if (const auto name = ReplyJson::text(list[i].get_object(), "name"))
            names.append(*name);
    }
    co_return names;
}

QCoro::Task<std::optional<QString>> MetadataService::lookUpMusicBrainzId(QString artistName)
{
    // The wait comes before the request is built or sent, so even the first search is held back by
    // one pause.
    co_await passMusicBrainzGate();

    QueryBuilder query;
    query.add(QStringLiteral("query"), quotedQueryTerm(QStringLiteral("artist"), artistName));
    query.add(QStringLiteral("fmt"), QStringLiteral("json"));
    query.add(QStringLiteral("limit"), QStringLiteral("1"));
    const QUrl url = query.applyTo(QueryBuilder::join(m_musicBrainz, QByteArrayLiteral("/ws/2/artist/")));
    const boost::json::value answer = co_await getJson(url);

    // Only a confident match of the same name: another artist's mbid would stay stored for good.
    const boost::json::object *artist = firstDataObject(answer, "artists");
    if (!artist)
        co_return std::nullopt;
    // A missing score counts as 0 and is refused; 90 passes and 89 does not.
    if (ReplyJson::integer(*artist, "score", 0) < MinimumMusicBrainzScore)
        co_return std::nullopt;
    // Case is ignored, but nothing is trimmed or simplified, so a different spelling or accent
    // gives no id.
    if (ReplyJson::text(*artist, "name", QString()).toLower() != artistName.toLower())
        co_return std::nullopt;
    const QString mbid = ReplyJson::text(*artist, "id", QString());
    if (mbid.isEmpty())
        co_return std::nullopt;

    boost::json::object &cache = similarCache();
    // Starts from a copy of the stored map, or from an empty one when there is none yet, so that
    // earlier ids survive the assignment below.
    boost::json::object ids;
    if (const boost::json::value *stored = cache.if_contains(MbidKey); stored && stored->is_object())
        ids = stored->get_object();
    ids[jsonKey(artistName.toLower())] = jsonKey(mbid);
    // Changes only the copy in memory. The file follows when similarArtists next stores a list.
    cache[MbidKey] = std::move(ids);
    co_return mbid;
}

QCoro::Task<void> MetadataService::passMusicBrainzGate()
{
    // Each lookup waits for the pause of the one before it, then for its own.
    const std::shared_ptr<PendingResult<bool>> previous = m_musicBrainzGate;
    auto gate = std::make_shared<PendingResult<bool>>();
    // The new gate takes its place before anything is awaited, so lookups line up in the order
    // they were called. Were it set after the wait, two callers could queue behind the same gate
    // and go out together.
    m_musicBrainzGate = gate;
    // Not awaited: it runs on by itself and opens the gate even if the caller has stopped waiting,
    // so those queued behind are not stuck.
    openGateAfter(previous, gate);
    co_await gate->wait();
}

QCoro::Task<void> MetadataService::openGateAfter(std::shared_ptr<PendingResult<bool>> previous,
                                                 std::shared_ptr<PendingResult<bool>> gate)
{
    co_await previous->wait();
    // Three lookups started together pass after one, two and three pauses, because each pause
    // begins only when the gate before it has opened.
    co_await m_clock.sleep(MusicBrainzGapMs, this);
    gate->settle(true);
}

// --- iTunes -------------------------------------------------------------------------------------

QCoro::Task<QList<Track>> MetadataService::searchItunesSongs(QString artistName)
{
    QueryBuilder query;
    query.add(QStringLiteral("term"), artistName);
    query.add(QStringLiteral("entity"), QStringLiteral("song"));
    query.add(QStringLiteral("attribute"), QStringLiteral("artistTerm"));
    query.add(QStringLiteral("limit"), QString::number(ItunesSongsLimit));
    // Picks the store to search by the user's locale; localeCountryCode always gives a two-letter
    // code, so the parameter is never empty.
    query.add(QStringLiteral("country"), localeCountryCode());
    const QUrl url = query.applyTo(QueryBuilder::join(m_itunes, QByteArrayLiteral("/search")));
    const boost::json::value answer = co_await getJson(url);

    QList<Track> tracks;
    if (const boost::json::array *results = dataList(answer, "results")) {
        for (const boost::json::value &element : *results) {
            if (tracks.size() >= ItunesSongsLimit)
                break;
            // Results without a track name are skipped and do not count towards the limit.
            if (element.is_object() && ReplyJson::has(element.get_object(), "trackName"))
                tracks.append(parseItunesTrack(element.get_object(), artistName));
        }
    }
    co_return tracks;
}

Track MetadataService::parseItunesTrack(const boost::json::object &result, const QString &searchedName)
{
    const QString artwork = ReplyJson::text(result, "artworkUrl100", QString());
    Track track;
    track.id = QStringLiteral("it:") + ReplyJson::text(result, "trackId", QString());
    track.title = ReplyJson::text(result, "trackName", QString());
    // The searched name stands in when the result names no artist, so the track does not go
    // without one.
    track.artist = ReplyJson::text(result, "artistName", searchedName);
    // iTunes gives milliseconds and the division drops the rest: 215999 becomes 215 seconds.
    track.duration = ReplyJson::integer(result, "trackTimeMillis") / 1000;
    track.genre = ReplyJson::text(result, "primaryGenreName", QString());
    // Both sizes are made from the one address that iTunes returns.
    track.artwork = AppleArtwork::resized(artwork, 480);
    track.artworkLarge = AppleArtwork::resized(artwork, 1000);
    track.source = QStringLiteral("chart");
    return track;
}

// --- Wikipedia ----------------------------------------------------------------------------------

QString MetadataService::wikipediaNameForm(const QString &text)
{
    QString form;
    // Works on whole code points, because a letter outside the basic plane is two QChars and
    // neither half would count as a letter.
    const QList<uint> codePoints = text.toLower().toUcs4();
    for (const uint codePoint : codePoints) {
        const char32_t c = codePoint;
        // Drops spaces, punctuation and symbols: "AC/DC" becomes "acdc". Accents stay, so
        // "Beyoncé" becomes "beyoncé". A name made only of symbols gives an empty form.
        if (QChar::isLetter(c) || QChar::isDigit(c))
            form += QString::fromUcs4(&c, 1);
    }
    return form;
}

QCoro::Task<std::optional<ArtistSummary>> MetadataService::artistSummary(QString artistName)
{
    const QString key = artistName.toLower();
    // The map also holds empty optionals for artists without a usable page, so those are not
    // searched again while the service lives.
    if (const auto known = m_wikiByName.constFind(key); known != m_wikiByName.cend())
        co_return known.value();

    QueryBuilder search;
    search.add(QStringLiteral("action"), QStringLiteral("query"));
    search.add(QStringLiteral("list"), QStringLiteral("search"));
    // The added word steers the search towards the performer when the name is also an ordinary
    // word or a place.
    search.add(QStringLiteral("srsearch"), artistName + QStringLiteral(" musician"));
    search.add(QStringLiteral("srlimit"), QStringLiteral("5"));
    search.add(QStringLiteral("format"), QStringLiteral("json"));
    const boost::json::value answer = co_await getJson(search.applyTo(QueryBuilder::join(m_wikipedia, QByteArrayLiteral("/w/api.php"))));

    QStringList titles;
    // The two branches yield a temporary object, which the reference keeps alive until the end of
    // the method.
    const boost::json::object &query = answer.is_object() ? ReplyJson::object(answer.get_object(), "query") : boost::json::object();
    if (const boost::json::value *results = query.if_contains("search"); results && results->is_array()) {
        for (const boost::json::value &element : results->get_array()) {
            if (!element.is_object())
                continue;
            if (const auto title = ReplyJson::text(element.get_object(), "title"))
                titles.append(*title);
        }
    }

    const QString askedForm = wikipediaNameForm(artistName);
    for (const QString &title : titles.mid(0, WikipediaTitlesTried)) {
        // An empty form on either side would match every page.
        const QString titleForm = wikipediaNameForm(title.section(QLatin1Char('('), 0, 0));
        if (askedForm.isEmpty() || titleForm.isEmpty())
            continue;
        // Either form may contain the other, so "The Weeknd" and "Weeknd" match in both
        // directions. Testing this first saves fetching pages with unrelated titles.
        if (!titleForm.contains(askedForm) && !askedForm.contains(titleForm))
            continue;
        // Pages are fetched one at a time in search order and the first usable one ends the loop,
        // so later titles cost no request.
        const std::optional<ArtistSummary> summary = co_await wikipediaPageSummary(title);
        if (summary) {
            m_wikiByName.insert(key, summary);
            co_return summary;
        }
    }
    // Reached only when every request was answered and no page fitted. A failed request leaves by
    // exception before this line, so the next call tries again.
    m_wikiByName.insert(key, std::nullopt);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ArtistSummary>> MetadataService::wikipediaPageSummary(QString title)
{
    // Page addresses write spaces as underscores. The change must come before the encoding, which
    // would otherwise escape the spaces.
    const QByteArray page = QueryBuilder::encodePathSegment(QString(title).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QUrl url = QueryBuilder::join(m_wikipedia, QByteArrayLiteral("/api/rest_v1/page/summary/") + page);
    const boost::json::value answer = co_await getJson(url);
    if (!answer.is_object())
        co_return std::nullopt;
    const boost::json::object &summary = answer.get_object();
    // A page that only lists several meanings of a name is no biography, even if its text mentions
    // a musician.
    if (ReplyJson::text(summary, "type", QString()) == QLatin1String("disambiguation"))
        co_return std::nullopt;
    const QString extract = ReplyJson::text(summary, "extract", QString()).trimmed();
    if (extract.isEmpty())
        co_return std::nullopt;
    // Only the description and the start of the text are searched, as a role word far into an
    // article says little about its subject. The returned extract is not shortened.
    const QString roleText = (ReplyJson::text(summary, "description", QString()) + QLatin1Char(' ') + extract).left(RoleTextLength);
    if (!musicianRoleWords().match(roleText).hasMatch())
        co_return std::nullopt;
    co_return ArtistSummary{extract, wikipediaPageLink(summary)};
}

QString MetadataService::wikipediaPageLink(const boost::json::object &summary) const
{
    // The address sits three levels deep, under "content_urls", "desktop" and "page". A missing
    // address leaves the link empty, and the summary is still returned.
    const boost::json::object &desktop = ReplyJson::object(ReplyJson::object(summary, "content_urls"), "desktop");
    const QString page = ReplyJson::text(desktop, "page", QString());
    if (page.isEmpty())
        return QString();
    // The page opens in the user's browser: only an encyclopedia page, never another site or scheme.
    const QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    // Compares with the configured base address, so an override of the Wikipedia address also
    // changes which host is accepted. The whole host must match: another language's site is
    // refused.
    if (url.host().compare(m_wikipedia.host(), Qt::CaseInsensitive) != 0)
        return QString();
    return page;
}
