/*
 * Fills a ticker from the first source that has drops: the list kept in memory, then the cache
 * file, then the network. After a cache hit the feeds are still asked, and their answer replaces
 * the cached list. Drops are saved to disk without quotations but kept in memory with them. Each
 * country's chart comes from Apple's feed or, failing that, from the legacy iTunes feed, and
 * fetchNewAlbums merges the two countries. Coroutines that use members after a wait first check a
 * weak pointer to the loader, which may be destroyed meanwhile.
 */
#include "services/charts/fresh_drops_loader.h"

#include "core/appdata/json_files.h"
#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/time/clock.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_artwork.h"
#include "services/charts/chart_endpoints.h"
#include "services/charts/chart_feeds.h"
#include "core/async/shared_result.h"

#include <QDateTime>
#include <QSet>

#include <boost/json/array.hpp>

namespace {

// The order is the priority: a title on both charts is credited to the first country, whose drops
// also fill the list first. fetchNewAlbums appends one feed per row in this same order, so a new
// row needs a further fetch there.
const QList<ChartCountry> &dropCountries()
{
    static const QList<ChartCountry> table{
        {QStringLiteral("in"), QStringLiteral("India")},
        {QStringLiteral("us"), QStringLiteral("US")},
    };
    return table;
}

FreshDrop quotation(const char *saying, const char *author)
{
    FreshDrop drop;
    drop.title = QString::fromUtf8(saying);
    drop.artist = QString::fromUtf8(author);
    drop.isQuote = true;
    return drop;
}

// A release date of the feeds: an ISO 8601 date (local midnight) or date-time.
std::optional<qint64> releaseTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    // Unreadable or empty text gives none, and fetchNewAlbums then skips the album.
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

// The title a release is recognised by in both charts: "Name (Deluxe)" and "Name" are one.
QString duplicateKey(const QString &title)
{
    const QString lower = title.toLower();
    // The trim removes the space left before the bracket: "Blue (Deluxe)" is cut to "blue " and
    // becomes "blue".
    const QString key = lower.section(QLatin1Char('('), 0, 0).trimmed();
    // A title that opens with a bracket would otherwise share the empty key with every other.
    return key.isEmpty() ? lower.trimmed() : key;
}

std::string str(const QString &text)
{
    return text.toStdString();
}

} // namespace

// The web client and the clock are held by reference, so both must outlive the loader.
FreshDropsLoader::FreshDropsLoader(AppDataFolder appFolder, AudiusClient &webClient, Clock &clock, FreshDropsTimings timings,
                                   QObject *parent)
    : FreshDropsInterface(parent)
    , m_appFolder(std::move(appFolder))
    , m_webClient(webClient)
    , m_clock(clock)
    , m_timings(timings)
{
}

FreshDropsLoader::~FreshDropsLoader() = default;

const QList<FreshDrop> &FreshDropsLoader::quotations()
{
    // mixInQuotes counts modulo 6, so with fewer than six entries its lookup would run out of
    // range, and a seventh would never be picked.
    static const QList<FreshDrop> table{
        quotation("Where words fail, music speaks.", "Hans Christian Andersen"),
        quotation("Without music, life would be a mistake.", "Friedrich Nietzsche"),
        quotation("Music is the universal language of mankind.", "Henry Wadsworth Longfellow"),
        quotation("One good thing about music, when it hits you, you feel no pain.", "Bob Marley"),
        quotation("Music can change the world because it can change people.", "Bono"),
        quotation("If music be the food of love, play on.", "William Shakespeare"),
    };
    return table;
}

QList<FreshDrop> FreshDropsLoader::mixInQuotes(const QList<FreshDrop> &drops) const
{
    return mixInQuotes(drops, QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).time().hour());
}

QList<FreshDrop> FreshDropsLoader::mixInQuotes(const QList<FreshDrop> &drops, int localHour)
{
    const QList<FreshDrop> &quotes = quotations();
    // The second modulo brings a negative hour into 0 to 5: -1 gives 5. Hour 14 gives 2.
    const int start = ((localHour % 6) + 6) % 6;
    QList<FreshDrop> mixed;
    if (drops.isEmpty()) {
        // The index wraps round the table: at hour 17 the quotations are numbers 5, 0 and 1.
        for (int n = 0; n < 3; ++n)
            mixed.append(quotes.at((start + n) % 6));
        return mixed;
    }
    int inserted = 0;
    for (qsizetype i = 0; i < drops.size(); ++i) {
        mixed.append(drops.at(i));
        // The second condition keeps a quotation from ending the list: seven drops get one after
        // the third and the sixth, six drops only after the third.
        if ((i + 1) % 3 == 0 && i + 1 < drops.size())
            mixed.append(quotes.at((start + inserted++) % 6));
    }
    return mixed;
}

void FreshDropsLoader::saveFreshDrops(const QList<FreshDrop> &drops)
{
    boost::json::array stored;
    for (const FreshDrop &drop : drops) {
        // A stored quotation would come back as an ordinary album, because toJson does not write
        // isQuote.
        if (!drop.isQuote)
            stored.push_back(drop.toJson());
    }
    boost::json::object file;
    // loadCachedFreshDrops measures the age of the cache from this time.
    file["at"] = m_clock.nowMs();
    file["drops"] = std::move(stored);
    writeJsonFile(m_appFolder, fileName(), file);
}

QList<FreshDrop> FreshDropsLoader::loadCachedFreshDrops() const
{
    const boost::json::object file = readJsonFile(m_appFolder, fileName());
    const qint64 at = ReplyJson::integer(file, "at", 0);
    // A file without a time counts as written at 0, which is far more than a day ago. A cache
    // exactly 24 hours old is still used.
    if (m_clock.nowMs() - at > CacheForMs)
        return {};
    QList<FreshDrop> drops;
    const boost::json::value *stored = file.if_contains("drops");
    if (!stored || !stored->is_array())
        return {};
    // Elements that cannot be read are skipped one by one; the rest of the list is kept.
    for (const boost::json::value &element : stored->get_array()) {
        if (const std::optional<FreshDrop> drop = FreshDrop::fromJson(element))
            drops.append(*drop);
    }
    return drops;
}

QCoro::Task<void> FreshDropsLoader::loadFreshDrops(QPointer<FreshDropsView> ticker)
{
    QPointer<FreshDropsLoader> self(this);
    // Once a list is in memory, later tickers get it without another look at the file or the
    // feeds.
    if (!m_memory.isEmpty()) {
        if (ticker) {
            ticker->showItems(m_memory);
            ticker->startRotation();
        }
        co_return;
    }
    const QList<FreshDrop> cached = loadCachedFreshDrops();
    // Mixed once here, so that the list shown now and the one remembered below hold the same
    // quotations even if the hour changes during the fetch.
    const QList<FreshDrop> mixedCache = mixInQuotes(cached);
    if (!cached.isEmpty() && ticker) {
        ticker->showItems(mixedCache);
        ticker->startRotation();
    }

    auto fetching = fetchNewAlbums();
    const QList<FreshDrop> fetched = co_await fetching;
    if (!self)
        co_return;
    // The unmixed drops are saved, and an empty fetch leaves the previous file as it is.
    if (!fetched.isEmpty())
        saveFreshDrops(fetched);
    // The feeds gave nothing, so the cached list already handed to the ticker stays and becomes
    // the list for later tickers.
    if (fetched.isEmpty() && !cached.isEmpty()) {
        m_memory = mixedCache;
        co_return;
    }
    // With neither cache nor feeds this is three quotations. They are not remembered, so the next
    // ticker tries the feeds again.
    const QList<FreshDrop> list = mixInQuotes(fetched);
    if (!fetched.isEmpty())
        m_memory = list;
    // The ticker may have been destroyed or hidden during the fetch, so it is checked again here.
    if (ticker && ticker->isShown()) {
        ticker->showItems(list);
        // The rotation already runs if the cached list was shown before.
        if (!ticker->isRotating())
            ticker->startRotation();
    }
}

QCoro::Task<QList<FreshDrop>> FreshDropsLoader::fetchNewAlbums()
{
    QPointer<FreshDropsLoader> self(this);
    // Both countries at once; each absorbs its own failures.
    auto india = fetchCountryTopAlbums(dropCountries().at(0).code);
    auto us = fetchCountryTopAlbums(dropCountries().at(1).code);
    QList<QList<boost::json::object>> feeds;
    // QCoro tasks start when they are called, so both requests are under way by now and the waits
    // overlap instead of adding up.
    feeds.append(co_await india);
    feeds.append(co_await us);
    if (!self)
        co_return QList<FreshDrop>();

    const qint64 now = m_clock.nowMs();
    const qint64 windowStart = now - WindowMs;
    QList<FreshDrop> drops;
    QSet<QString> taken;
    for (qsizetype c = 0; c < dropCountries().size(); ++c) {
        for (const boost::json::object &album : std::as_const(feeds[c])) {
            const QString releaseDate = ReplyJson::text(album, "releaseDate", QString());
            const std::optional<qint64> released = releaseTime(releaseDate);
            // Skips albums without a readable date, those older than the window and those dated in
            // the future, such as announced releases.
            if (!released || *released < windowStart || *released > now)
                continue;
            const QString name = ReplyJson::text(album, "name", QString());
            FreshDrop drop;
            // The kind is read from the suffix before the next statement removes it: "Sunrise -
            // EP" gives kind "EP" and title "Sunrise".
            drop.kind = name.endsWith(QLatin1String(" - EP")) ? QStringLiteral("EP")
                      : name.endsWith(QLatin1String(" - Single")) ? QStringLiteral("Single")
                                                                   : QStringLiteral("Album");
            drop.title = QString(name).remove(QStringLiteral(" - EP")).remove(QStringLiteral(" - Single"));
            // The key is claimed only after the date check, so an old edition does not block a new
            // release of the same name.
            const QString key = duplicateKey(drop.title);
            if (taken.contains(key))
                continue;
            taken.insert(key);
            drop.artist = ReplyJson::text(album, "artistName", QString());
            drop.art = AppleArtwork::resized(ReplyJson::text(album, "artworkUrl100", QString()), 600);
            drop.date = releaseDate;
            drop.chart = QStringLiteral("Trending in ") + dropCountries().at(c).name;
            drop.url = ReplyJson::text(album, "url", QString());
            drops.append(std::move(drop));
        }
    }
    // The cut comes after the merge: six drops from India and five from the US leave six and two.
    co_return drops.mid(0, MaxDrops);
}

QCoro::Task<QList<boost::json::object>> FreshDropsLoader::fetchCountryTopAlbums(QString code)
{
    QPointer<FreshDropsLoader> self(this);
    auto apple = SharedResult<QList<boost::json::object>>::start(requestAppleAlbums(code), {}, m_clock, m_timings.albumFeedCapMs, this);
    const std::optional<QList<boost::json::object>> fromApple = co_await apple.wait();
    if (!self)
        co_return QList<boost::json::object>();
    // No result and an empty list are treated alike: both lead on to the legacy feed.
    if (fromApple && !fromApple->isEmpty())
        co_return *fromApple;
    auto itunes = SharedResult<QList<boost::json::object>>::start(requestItunesAlbums(code), {}, m_clock, 0, this);
    const std::optional<QList<boost::json::object>> fromItunes = co_await itunes.wait();
    // A failure ends as an empty list, so fetchNewAlbums can still use the other country's albums.
    co_return fromItunes.value_or(QList<boost::json::object>());
}

QCoro::Task<QList<boost::json::object>> FreshDropsLoader::requestAppleAlbums(QString code)
{
    const QUrl url = QueryBuilder::join(ChartEndpoints::appleRss(),
        QByteArrayLiteral("/api/v2/") + QueryBuilder::encodePathSegment(code) + QByteArrayLiteral("/music/most-played/50/albums.json"));
    auto request = m_webClient.fetchJson(url);
    const boost::json::value body = co_await request;
    QList<boost::json::object> albums;
    // An answer of an unexpected shape gives an empty list, which sends fetchCountryTopAlbums to
    // the legacy feed.
    if (!body.is_object())
        co_return albums;
    const boost::json::value *results = ReplyJson::object(body.get_object(), "feed").if_contains("results");
    if (!results || !results->is_array())
        co_return albums;
    for (const boost::json::value &element : results->get_array()) {
        if (element.is_object())
            albums.append(element.get_object());
    }
    co_return albums;
}

// Rebuilds the legacy entries with the field names of the newer feed, so that fetchNewAlbums reads
// both feeds with the same code.
QCoro::Task<QList<boost::json::object>> FreshDropsLoader::requestItunesAlbums(QString code)
{
    const QUrl url = QueryBuilder::join(ChartEndpoints::itunes(),
        QByteArrayLiteral("/") + QueryBuilder::encodePathSegment(code) + QByteArrayLiteral("/rss/topalbums/limit=50/json"));
    auto request = m_webClient.getJson(url);
    const boost::json::value body = co_await request;
    QList<boost::json::object> albums;
    if (!body.is_object())
        co_return albums;
    for (const boost::json::value &element : ChartFeeds::legacyEntries(body.get_object())) {
        if (!element.is_object())
            continue;
        const boost::json::object &entry = element.get_object();
        const QString name = ChartFeeds::legacyLabel(entry, "im:name");
        // An entry without a name could give neither a title nor a key to compare, so it is left
        // out.
        if (name.isEmpty())
            continue;
        const QString artwork = ChartFeeds::legacyImage(entry);
        boost::json::object album;
        album["name"] = str(name);
        album["artistName"] = str(ChartFeeds::legacyLabel(entry, "im:artist"));
        album["artworkUrl100"] = str(artwork);
        // Keeps only the day: "2024-05-17T00:00:00-07:00" becomes "2024-05-17", which releaseTime
        // reads as local midnight.
        album["releaseDate"] = str(ChartFeeds::legacyLabel(entry, "im:releaseDate").section(QLatin1Char('T'), 0, 0));
        album["url"] = str(ChartFeeds::legacyLabel(entry, "id"));
        albums.append(std::move(album));
    }
    co_return albums;
}
