#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "app/store/artist_release_fetcher.h"
#include "app/store/following_store.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"

#include "support/fakes/store/fake_store_services.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

constexpr qint64 DayMs = 86'400'000;

FollowedArtist artist(const QString &id, const QString &source = QStringLiteral("audius"))
{
    return FollowedArtist{id, QStringLiteral("Artist ") + id, QString(), source};
}

FeedItem release(const FollowedArtist &by, const QString &id, const QDateTime &date, const QString &name = QString())
{
    Collection collection;
    collection.id = id;
    collection.name = name.isEmpty() ? id : name;
    return FeedItem{by, date, collection, std::nullopt};
}

QStringList entryIds(const QList<FeedItem> &feed)
{
    QStringList ids;
    for (const FeedItem &item : feed)
        ids.append(item.entryId());
    return ids;
}

// A following store on a temporary folder whose fetches answer from `answers` after `delayMs` of
// the manual clock; an artist key in `failing` fails.
struct Fixture {
    Fixture()
        : folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'f')}))
    {
        QDir().mkpath(appData.appFolder());
        make();
    }
    void make()
    {
        store.reset();
        store = std::make_unique<FollowingStore>(folder, [this](FollowedArtist who) { return fetch(who); }, clock);
    }
    QCoro::Task<QList<FeedItem>> fetch(FollowedArtist who)
    {
        ++fetches;
        if (delayMs > 0)
            co_await clock.sleep(delayMs);
        if (failing.contains(who.key()))
            throw std::runtime_error("unreachable");
        co_return answers.value(who.key());
    }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(clock.nowMs()); }
    QString fileText() const { return QString::fromStdString(JsonFields::compact(readJsonFile(folder, FollowingStore::FileName))); }

    TempAppData appData;
    AppDataFolder folder;
    ManualClock clock{1'767'225'600'000};
    QHash<QString, QList<FeedItem>> answers;
    QSet<QString> failing;
    qint64 delayMs = 0;
    int fetches = 0;
    std::unique_ptr<FollowingStore> store;
};

} // namespace

class FollowingStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseReleaseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("year") << "2024" << QDate(2024, 1, 1);
        QTest::newRow("year and month") << "2024-05" << QDate(2024, 5, 1);
        QTest::newRow("timestamp") << "2024-05-17T10:00:00Z" << QDate(2024, 5, 17);
        QTest::newRow("date with blanks") << "  2024-05-17 " << QDate(2024, 5, 17);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("blanks") << "   " << QDate();
        QTest::newRow("no date") << "last friday" << QDate();
        QTest::newRow("impossible day") << "2024-02-30" << QDate();
        QTest::newRow("short") << "2024-5-1" << QDate();
    }
    void parseReleaseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = FollowingStore::parseReleaseDate(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, QDateTime(date, QTime(0, 0))); // local midnight
    }

    void feedKeepsRecentReleasesOncePerNameNewest30()
    {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'767'225'600'000);
        const FollowedArtist a = artist("a");
        const QList<FeedItem> window{
            release(a, "tomorrow", now.addDays(1)),
            release(a, "two days ahead", now.addDays(2)),
            release(a, "89 days ago", now.addDays(-89)),
            release(a, "91 days ago", now.addDays(-91)),
            release(a, "tomorrow", now.addDays(-3)),                 // the same entry id again
            release(a, "single", now.addDays(-5), "Same Name"),
            release(a, "album", now.addDays(-6), "same name"),       // same artist, same name
            release(artist("b"), "album-b", now.addDays(-6), "Same Name"),
        };
        QCOMPARE(entryIds(FollowingStore::buildReleaseFeed(window, now)),
                 (QStringList{"r:tomorrow", "r:single", "r:album-b", "r:89 days ago"}));

        QList<FeedItem> many;
        for (int i = 0; i < 50; ++i)
            many.append(release(a, QString::number(i), now.addSecs(-3600 * (50 - i))));
        const QList<FeedItem> feed = FollowingStore::buildReleaseFeed(many, now);
        QCOMPARE(feed.size(), 30);
        QCOMPARE(feed.constFirst().entryId(), QStringLiteral("r:49"));
        QCOMPARE(feed.constLast().entryId(), QStringLiteral("r:20"));
    }

    void followRefreshesAtOnceEvenWhenFresh()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        f.answers[a.key()] = {release(a, "new", f.now().addDays(-1))};
        f.store->follow(a);
        QCOMPARE(f.fetches, 1);
        QCOMPARE(entryIds(f.store->feed()), QStringList{"r:new"});
        QCOMPARE(f.store->feedAt(), f.now());

        const FollowedArtist b = artist("b", "spotify");
        f.store->follow(b); // fresh feed, still fetched again
        QCOMPARE(f.fetches, 3);
        QSignalSpy changed(f.store.get(), &FollowingStore::changed);
        f.store->follow(a);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.store->artists().constFirst().key(), b.key());

        // Not forced and fresh: nothing; six hours later it is stale.
        f.store->refreshFeed();
        QCOMPARE(f.fetches, 3);
        f.clock.advance(FollowingStore::StaleAfterMs + 1);
        f.store->refreshFeed();
        QCOMPARE(f.fetches, 5);
    }

    void unfollowDropsTheArtistsEntriesWithoutARefresh()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        const FollowedArtist b = artist("b");
        f.answers[a.key()] = {release(a, "ra", f.now())};
        f.answers[b.key()] = {release(b, "rb", f.now())};
        f.store->replaceAll({a, b});
        QCOMPARE(f.store->feed().size(), 2);
        const int fetches = f.fetches;
        f.store->unfollow("audius", "a");
        QCOMPARE(f.fetches, fetches);
        QCOMPARE(entryIds(f.store->feed()), QStringList{"r:rb"});
        f.make();
        QCOMPARE(entryIds(f.store->feed()), QStringList{"r:rb"});
        QVERIFY(!f.store->isFollowing("audius", "a"));
    }

    void withNoArtistARefreshEmptiesTheFeedWithoutWriting()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        writeJsonFile(f.folder, FollowingStore::FileName,
                      boost::json::object{{"artists", boost::json::array{}},
                                          {"feed", boost::json::array{release(a, "old", f.now()).toJson()}},
                                          {"feedAt", nullptr},
                                          {"seen", boost::json::array{}}});
        f.make();
        QCOMPARE(f.store->feed().size(), 1);
        const QString before = f.fileText();
        QSignalSpy changed(f.store.get(), &FollowingStore::changed);
        f.store->refreshFeed(true);
        QVERIFY(f.store->feed().isEmpty());
        QCOMPARE(f.fileText(), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.fetches, 0);
    }

    void aForcedRequestDuringARunCausesExactlyOneMorePass()
    {
        Fixture f;
        f.delayMs = 100;
        const FollowedArtist a = artist("a");
        f.store->follow(a); // first pass running
        QVERIFY(f.store->refreshing());
        bool waited = false;
        [](FollowingStore *store, bool *done) -> QCoro::Task<> {
            co_await store->refreshFeed(false);
            *done = true;
        }(f.store.get(), &waited);
        f.store->refreshFeed(true);
        f.store->refreshFeed(true);
        QCOMPARE(f.fetches, 1);
        f.clock.advance(100);
        QCOMPARE(f.fetches, 2); // the second pass started right after the first
        QVERIFY(!waited);
        f.clock.advance(100);
        QVERIFY(waited);
        QCOMPARE(f.fetches, 2);
        QVERIFY(!f.store->refreshing());
    }

    void groupsOfFourRunSideBySide()
    {
        Fixture f;
        f.delayMs = 100;
        QList<FollowedArtist> artists;
        for (int i = 0; i < 9; ++i)
            artists.append(artist(QString::number(i)));
        f.store->replaceAll(artists);
        QCOMPARE(f.fetches, 4);
        f.clock.advance(100);
        QCOMPARE(f.fetches, 8);
        f.clock.advance(100);
        QCOMPARE(f.fetches, 9);
        f.clock.advance(100);
        QVERIFY(!f.store->refreshing());
    }

    void aFailingArtistKeepsItsEarlierEntries()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        const FollowedArtist b = artist("b", "spotify");
        f.answers[a.key()] = {release(a, "a1", f.now())};
        f.answers[b.key()] = {release(b, "b1", f.now())};
        f.store->replaceAll({a, b});
        QCOMPARE(f.store->feed().size(), 2);

        f.clock.advance(1000);
        f.failing = {b.key()};
        f.answers[a.key()] = {release(a, "a2", f.now())};
        f.store->refreshFeed(true);
        QCOMPARE(entryIds(f.store->feed()), (QStringList{"r:a2", "r:b1"}));
        QCOMPARE(f.store->feedAt(), f.now());

        // Every fetch failing changes nothing, not even the time, so the next request tries again.
        const QDateTime lastRebuild = *f.store->feedAt();
        f.clock.advance(1000);
        f.failing = {a.key(), b.key()};
        f.store->refreshFeed(true);
        QCOMPARE(entryIds(f.store->feed()), (QStringList{"r:a2", "r:b1"}));
        QCOMPARE(f.store->feedAt(), lastRebuild);
    }

    void seenMarksAreWrittenOnlyWhenNew()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        f.answers[a.key()] = {release(a, "a1", f.now())};
        f.store->follow(a);
        QSignalSpy changed(f.store.get(), &FollowingStore::changed);
        f.store->markFeedSeen();
        QCOMPARE(f.store->seen().items(), QStringList{"r:a1"});
        QCOMPARE(changed.count(), 0);
        f.make();
        QCOMPARE(f.store->seen().items(), QStringList{"r:a1"});
        QCOMPARE(f.store->artists(), QList<FollowedArtist>{a});
        QCOMPARE(f.store->feedAt(), f.now());
    }

    void replaceAllRefreshesOnlyForNewArtists()
    {
        Fixture f;
        const FollowedArtist a = artist("a");
        const FollowedArtist b = artist("b");
        f.store->replaceAll({a, b});
        const int fetches = f.fetches;
        f.store->replaceAll({b});
        QCOMPARE(f.fetches, fetches);
        f.store->replaceAll({b, a, a});
        QCOMPARE(f.store->artists().size(), 2);
        QVERIFY(f.fetches > fetches);
    }

    // Ids and names from a service are kept as they came and never become file names.
    void idsAndNamesFromTheNetworkAreOnlyData()
    {
        Fixture f;
        const FollowedArtist odd{"../../x", "<b>Odd</b> & Co", "file:///etc/passwd", "audius"};
        f.answers[odd.key()] = {release(odd, "../rel", f.now(), "<i>Name</i>")};
        f.store->follow(odd);
        f.store->markFeedSeen();
        f.make();
        QCOMPARE(f.store->artists(), QList<FollowedArtist>{odd});
        QCOMPARE(f.store->feed().constFirst().release->name, QStringLiteral("<i>Name</i>"));
        QCOMPARE(f.store->seen().items(), QStringList{"r:../rel"});
        QCOMPARE(QDir(f.appData.appFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{FollowingStore::FileName});
        QVERIFY(!QFileInfo::exists(f.appData.path("x")));
    }

    void releasesComeFromTheArtistsSource()
    {
        FakeSpotifyClient spotify;
        FakeAudiusReleases audius;
        ArtistReleaseFetcher fetcher([&]() -> SpotifyReleaseSource * { return &spotify; }, [&]() -> AudiusReleaseSource * { return &audius; });
        auto run = [&](const FollowedArtist &who) -> std::optional<QStringList> {
            std::optional<QStringList> result;
            [](const ArtistReleaseFetcher &releases, FollowedArtist artist, std::optional<QStringList> &ids) -> QCoro::Task<> {
                try {
                    const QList<FeedItem> items = co_await releases.fetch(artist);
                    ids = entryIds(items);
                } catch (const std::exception &) {
                }
            }(fetcher, who, result);
            return result;
        };
        Collection single;
        single.id = "s1";
        single.date = "2025-12";
        Collection undated;
        undated.id = "s2";
        Collection album;
        album.id = "al1";
        album.date = "2025-11-30T00:00:00Z";
        spotify.releases["sp/single"] = {single, undated};
        spotify.releases["sp/album"] = {album};

        QCOMPARE(run(artist("sp", "spotify")), std::nullopt); // not linked
        QCOMPARE(spotify.requests, 0);
        spotify.linked = true;
        QCOMPARE(run(artist("sp", "spotify")), (QStringList{"r:s1", "r:al1"}));
        spotify.failing = {"sp/album"};
        QCOMPARE(run(artist("sp", "spotify")), std::nullopt);

        Track track;
        track.id = "t1";
        audius.collections["au"] = {album};
        audius.tracks["au"] = {{track, "2025-12-01"}, {track, ""}};
        QCOMPARE(run(artist("au")), (QStringList{"r:al1", "t:t1"}));
        audius.failingTracks = {"au"};
        QCOMPARE(run(artist("au")), QStringList{"r:al1"});
        audius.failingCollections = {"au"};
        QCOMPARE(run(artist("au")), std::nullopt); // every request failed
        audius.failingCollections.clear();
        audius.collections["au"] = {};
        QCOMPARE(run(artist("au")), std::nullopt); // nothing found, and a request failed
        audius.failingTracks.clear();
        QCOMPARE(run(artist("au")), QStringList{"t:t1"});
    }
};

QTEST_GUILESS_MAIN(FollowingStoreTest)
#include "following_store_test.moc"
