#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/library/spotify_client.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/task_probe.h"
#include "ui/kit/covers/local_cover_store.h"
#include "support/records/test_records.h"

#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

namespace {

using Api = FakeSpotifyWebApi;

QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

template<typename T>
QCoro::Task<bool> finished(QCoro::Task<T> task)
{
    co_await std::move(task);
    co_return true;
}

struct WritesRig : LinkedSpotifyRig {
    // Uploaded covers show from memory, as the screens' kit keeps them.
    LocalCoverStore localCovers;
    std::unique_ptr<SpotifyClient> client;

    // Five playlists "pl0".."pl4" of five songs each, loaded.
    bool start(const QString &scope = allScopes())
    {
        api.generatePlaylists(5, 5);
        api.setSavedAlbumCount(3);
        if (!link(scope))
            return false;
        client = std::make_unique<SpotifyClient>(*account, clock);
        client->setCoverRegistrar([this](const QString &playlistId, const QByteArray &bytes) {
            return localCovers.registerCover(playlistId, bytes);
        });
        const bool loaded = waitUntil([this] { return client->status() != LibraryStatus::loading; })
            && client->status() == LibraryStatus::ready;
        api.clearRequests();
        return loaded;
    }

    ~WritesRig()
    {
        QTest::qWait(20);
        client.reset();
    }

    template<typename T>
    std::shared_ptr<TaskProbe<T>> run(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        if (!waitUntil([&] { return probe->done; }))
            qWarning("The task did not end");
        return probe;
    }

    std::shared_ptr<TaskProbe<bool>> run(QCoro::Task<void> task) { return run(finished(std::move(task))); }

    Collection playlist(int index) const { return client->playlists().at(index); }

    QList<Track> cachedTracks(const QString &id)
    {
        auto read = run(client->playlistTracks(id));
        api.clearRequests();
        return *read->value;
    }

    QStringList cachedIds(const QString &id) const
    {
        QStringList ids;
        for (const Track &track : client->cachedTracks(id).value_or(QList<Track>()))
            ids.append(track.id);
        return ids;
    }

    QString lastBody() const { return QString::fromUtf8(api.requests().last().body); }
    QString lastLine() const
    {
        const Api::Request last = api.requests().last();
        return QString::fromLatin1(last.method) + QLatin1Char(' ') + last.encodedPath
            + (last.query.isEmpty() ? QString() : QLatin1Char('?') + last.query);
    }
};

Track spotifyTrack(const QString &key)
{
    return testSong(QStringLiteral("sp:") + key, {.title = key, .artist = QStringLiteral("Alpha"), .source = QStringLiteral("spotify"),
                                                .uri = QStringLiteral("spotify:track:") + key});
}

} // namespace

class PlaylistWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingScopeSendsNothing_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("operation");
        const QString readOnly = QStringLiteral("user-read-private user-library-read playlist-read-private");
        const QString noLibrary = readOnly + QStringLiteral(" playlist-modify-public playlist-modify-private");
        for (const char *operation : {"create", "edit", "cover", "add", "remove", "move"})
            QTest::newRow(operation) << readOnly << QString::fromLatin1(operation);
        QTest::newRow("cover without upload") << noLibrary << "cover";
        QTest::newRow("album without library") << noLibrary << "album";
        QTest::newRow("unfollow without library") << noLibrary << "unfollow";
    }
    void missingScopeSendsNothing()
    {
        QFETCH(QString, scope);
        QFETCH(QString, operation);
        WritesRig rig;
        QVERIFY(rig.start(scope));
        const Collection playlist = rig.playlist(0);
        rig.cachedTracks(playlist.id);
        Track chartSong;
        chartSong.title = QStringLiteral("Night Drive");
        chartSong.source = QStringLiteral("chart");
        std::shared_ptr<TaskProbe<bool>> probe;
        if (operation == QLatin1String("create"))
            probe = rig.run(finished(rig.client->createPlaylist(QStringLiteral("x"), QString(), false)));
        else if (operation == QLatin1String("edit"))
            probe = rig.run(finished(rig.client->editPlaylistDetails(playlist, QStringLiteral("x"), QString())));
        else if (operation == QLatin1String("cover"))
            probe = rig.run(finished(rig.client->setPlaylistCover(playlist, QByteArray(10, 'j'))));
        else if (operation == QLatin1String("add"))
            probe = rig.run(finished(rig.client->addToPlaylist(playlist, chartSong)));
        else if (operation == QLatin1String("remove"))
            probe = rig.run(rig.client->removeFromPlaylist(playlist, spotifyTrack(QStringLiteral("x"))));
        else if (operation == QLatin1String("move"))
            probe = rig.run(rig.client->moveInPlaylist(playlist, 0, 2));
        else if (operation == QLatin1String("album"))
            probe = rig.run(rig.client->setAlbumSaved(rig.client->savedAlbums().first(), false));
        else
            probe = rig.run(rig.client->removePlaylistFromLibrary(playlist));
        const std::optional<SpotifyPermissionError> error = probe->errorAs<SpotifyPermissionError>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Allow Tallowen to edit your playlists."));
        QCOMPARE(rig.api.requestCount(), 0);
    }

    void movesAClampedTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order"); // empty: nothing sent
        QTest::addColumn<int>("rangeStart");
        QTest::addColumn<int>("insertBefore");
        QTest::newRow("down") << 0 << 3 << QList<int>{1, 2, 3, 0, 4} << 0 << 4;
        QTest::newRow("up") << 3 << 0 << QList<int>{3, 0, 1, 2, 4} << 3 << 0;
        QTest::newRow("to the last") << 1 << 4 << QList<int>{0, 2, 3, 4, 1} << 1 << 5;
        QTest::newRow("past the end") << 1 << 99 << QList<int>{0, 2, 3, 4, 1} << 1 << 5;
        QTest::newRow("below zero") << 2 << -7 << QList<int>{2, 0, 1, 3, 4} << 2 << 0;
        QTest::newRow("same") << 2 << 2 << QList<int>{} << 0 << 0;
        QTest::newRow("clamps onto itself") << 4 << 10 << QList<int>{} << 0 << 0;
        QTest::newRow("first clamps onto itself") << 0 << -1 << QList<int>{} << 0 << 0;
        QTest::newRow("from below zero") << -1 << 2 << QList<int>{} << 0 << 0;
        QTest::newRow("from past the end") << 5 << 0 << QList<int>{} << 0 << 0;
    }
    void movesAClampedTarget()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        QFETCH(int, rangeStart);
        QFETCH(int, insertBefore);
        WritesRig rig;
        QVERIFY(rig.start());
        const Collection playlist = rig.playlist(1);
        const QList<Track> before = rig.cachedTracks(playlist.id);
        QCOMPARE(before.size(), 5);

        auto probe = rig.run(rig.client->moveInPlaylist(playlist, from, to));
        QVERIFY(!probe->error);
        if (order.isEmpty()) {
            QCOMPARE(rig.api.requestCount(), 0);
            return;
        }
        QStringList expected;
        for (int index : order)
            expected.append(before.at(index).id);
        QCOMPARE(rig.cachedIds(playlist.id), expected);
        QCOMPARE(rig.lastLine(), QStringLiteral("PUT /v1/playlists/pl1/items"));
        QCOMPARE(rig.lastBody(), QStringLiteral("{\"range_start\":%1,\"insert_before\":%2,\"range_length\":1}")
                                     .arg(rangeStart).arg(insertBefore));
    }

    void moveWithoutCachedTracksOrFailedIsUndone()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        const Collection playlist = rig.playlist(0);
        auto uncached = rig.run(rig.client->moveInPlaylist(playlist, 0, 3));
        QVERIFY(!uncached->error);
        QCOMPARE(rig.api.requestCount(), 0);

        rig.cachedTracks(playlist.id);
        const QStringList before = rig.cachedIds(playlist.id);
        rig.api.failNext(QStringLiteral("/v1/playlists/pl0/items"), Api::status(500));
        int notified = 0;
        QObject::connect(rig.client.get(), &SpotifyClient::changed, rig.client.get(), [&] { ++notified; });
        auto failed = rig.run(rig.client->moveInPlaylist(playlist, 0, 3));
        QVERIFY(failed->errorAs<SpotifyApiError>());
        QCOMPARE(rig.cachedIds(playlist.id), before);
        QCOMPARE(notified, 2); // the new order, then the old one back
    }

    void createsAPlaylistWithTheOldEndpointOnGone()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        rig.api.failNext(QStringLiteral("/v1/me/playlists"), Api::notFound());
        auto probe = rig.run(rig.client->createPlaylist(QStringLiteral("  Road Trip "), QStringLiteral(" songs "), true));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->id, QStringLiteral("created1"));
        QCOMPARE(probe->value->name, QStringLiteral("Road Trip"));
        QCOMPARE(rig.api.requestCount(), 2);
        QCOMPARE(rig.lastLine(), QStringLiteral("POST /v1/users/robinvale/playlists"));
        QCOMPARE(rig.lastBody(), QStringLiteral("{\"name\":\"Road Trip\",\"description\":\"songs\",\"public\":true}"));
        QCOMPARE(rig.client->playlists().first().id, QStringLiteral("created1"));
        QCOMPARE(rig.client->playlists().size(), 6);
        QCOMPARE(rig.client->cachedTracks(QStringLiteral("created1")), std::optional<QList<Track>>(QList<Track>()));

        // Only on Gone, and only once.
        rig.api.clearRequests();
        rig.api.failNext(QStringLiteral("/v1/"), Api::notFound(), 2);
        auto twice = rig.run(rig.client->createPlaylist(QStringLiteral("x"), QString(), false));
        QVERIFY(twice->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(), 2);
        rig.api.clearRequests();
        rig.api.failNext(QStringLiteral("/v1/me/playlists"), Api::status(500));
        auto other = rig.run(rig.client->createPlaylist(QStringLiteral("x"), QString(), false));
        QVERIFY(other->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(), 1);
    }

    void createAnsweredWithoutIdLeavesTheList()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        rig.api.setWriteAnswer(QStringLiteral("/v1/me/playlists"), Api::status(201, "{\"name\":\"x\"}"));
        auto probe = rig.run(rig.client->createPlaylist(QStringLiteral("x"), QString(), false));
        QCOMPARE(probe->errorAs<SpotifyApiError>()->message(), QStringLiteral("Couldn\u2019t make the playlist. Try again."));
        QCOMPARE(rig.client->playlists().size(), 5);
    }

    void editsDetailsInItsArgumentOrder()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        auto probe = rig.run(rig.client->editPlaylistDetails(rig.playlist(2), QStringLiteral(" New name "), QStringLiteral(" About ")));
        QVERIFY(!probe->error);
        QCOMPARE(rig.lastLine(), QStringLiteral("PUT /v1/playlists/pl2"));
        QCOMPARE(rig.lastBody(), QStringLiteral("{\"name\":\"New name\",\"description\":\"About\"}"));
        QCOMPARE(rig.playlist(2).name, QStringLiteral("New name"));
        QCOMPARE(rig.playlist(2).description, QStringLiteral("About"));

        rig.api.failNext(QStringLiteral("/v1/playlists/pl3"), Api::forbidden(false));
        auto refused = rig.run(rig.client->editPlaylistDetails(rig.playlist(3), QStringLiteral("Other"), QString()));
        QCOMPARE(refused->errorAs<SpotifyApiError>()->message(), QStringLiteral("This playlist can\u2019t be changed."));
        QCOMPARE(rig.playlist(3).name, QStringLiteral("Playlist 3"));
    }

    void coverAtTheLimitIsSentAndOneBytePastIsNot()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        const QByteArray atLimit(SpotifyClient::MaxCoverBytes, '\xff');
        auto sent = rig.run(rig.client->setPlaylistCover(rig.playlist(0), atLimit));
        QVERIFY(!sent->error);
        const Api::Request upload = rig.api.requests().last();
        QCOMPARE(upload.method, QByteArray("PUT"));
        QCOMPARE(upload.path, QStringLiteral("/v1/playlists/pl0/images"));
        QCOMPARE(upload.header("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(upload.body, atLimit.toBase64());
        const QString key = sent->value->artwork;
        QVERIFY(key.startsWith(QStringLiteral("tallowen-cover:pl0/")));
        QCOMPARE(sent->value->artworkLarge, key);
        QCOMPARE(rig.localCovers.bytesFor(key), std::optional<QByteArray>(atLimit));
        QCOMPARE(rig.client->coverOverride(QStringLiteral("pl0")), key);
        QCOMPARE(rig.playlist(0).artwork, key);

        rig.api.clearRequests();
        auto refused = rig.run(rig.client->setPlaylistCover(rig.playlist(0), atLimit + 'x'));
        QCOMPARE(refused->errorAs<SpotifyApiError>()->message(), QStringLiteral("That picture is too big for Spotify."));
        QCOMPARE(rig.api.requestCount(), 0);
    }

    void coverRefusedBySizeGetsTheTooBigSentence_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("413") << 413 << QStringLiteral("That picture is too big for Spotify.");
        QTest::newRow("400") << 400 << QStringLiteral("That picture is too big for Spotify.");
        QTest::newRow("500") << 500 << QStringLiteral("Couldn\u2019t save that. Try again.");
    }
    void coverRefusedBySizeGetsTheTooBigSentence()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        WritesRig rig;
        QVERIFY(rig.start());
        const QString before = rig.playlist(0).artwork;
        rig.api.failNext(QStringLiteral("/v1/playlists/pl0/images"), Api::status(status));
        auto probe = rig.run(rig.client->setPlaylistCover(rig.playlist(0), QByteArray(1000, 'j')));
        QCOMPARE(probe->errorAs<SpotifyApiError>()->message(), message);
        QCOMPARE(rig.api.requestCount(), 1);
        QCOMPARE(rig.playlist(0).artwork, before);
    }

    void addsAMatchOfAnotherSource()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        const Collection playlist = rig.playlist(0);
        rig.cachedTracks(playlist.id);
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("track:\"Night Drive\" artist:\"Alpha\""),
                                 boost::json::array{Api::catalogueTrack(QStringLiteral("nd1"), QStringLiteral("Night Drive"), {QStringLiteral("Alpha")})});
        Track audius;
        audius.id = QStringLiteral("au:5");
        audius.title = QStringLiteral("Night Drive");
        audius.artist = QStringLiteral("Alpha");
        auto added = rig.run(rig.client->addToPlaylist(playlist, audius));
        QVERIFY(!added->error);
        QCOMPARE(added->value->id, QStringLiteral("sp:nd1"));
        QCOMPARE(rig.lastLine(), QStringLiteral("POST /v1/playlists/pl0/items"));
        QCOMPARE(rig.lastBody(), QStringLiteral("{\"uris\":[\"spotify:track:nd1\"]}"));
        QCOMPARE(rig.cachedIds(playlist.id).size(), 6);
        QCOMPARE(rig.cachedIds(playlist.id).last(), QStringLiteral("sp:nd1"));
        QCOMPARE(rig.playlist(0).trackCount, qint64(6));

        rig.api.clearRequests();
        audius.title = QStringLiteral("Unknown");
        auto missing = rig.run(rig.client->addToPlaylist(playlist, audius));
        QCOMPARE(missing->errorAs<SpotifyApiError>()->message(), QStringLiteral("This song isn\u2019t available."));
        QCOMPARE(rig.api.requestsTo(QStringLiteral("/v1/playlists/pl0/items")).size(), 0);
        QCOMPARE(rig.playlist(0).trackCount, qint64(6));
    }

    void removesEveryCopyAndFallsBackOnBadRequest()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        const Collection playlist = rig.playlist(0);
        const Track song = rig.cachedTracks(playlist.id).at(1);
        auto again = rig.run(rig.client->addToPlaylist(playlist, song));
        QVERIFY(!again->error);
        QCOMPARE(rig.playlist(0).trackCount, qint64(6));
        rig.api.clearRequests();

        rig.api.failNext(QStringLiteral("/v1/playlists/pl0/items"), Api::status(400));
        auto removed = rig.run(rig.client->removeFromPlaylist(playlist, song));
        QVERIFY(!removed->error);
        const QList<Api::Request> sent = rig.api.requests();
        QCOMPARE(sent.size(), 2);
        const QString entry = QStringLiteral("[{\"uri\":\"%1\"}]").arg(song.uri);
        QCOMPARE(QString::fromUtf8(sent.at(0).body), QStringLiteral("{\"items\":%1}").arg(entry));
        QCOMPARE(QString::fromUtf8(sent.at(1).body), QStringLiteral("{\"tracks\":%1}").arg(entry));
        QCOMPARE(rig.cachedIds(playlist.id).size(), 4);
        QCOMPARE(rig.playlist(0).trackCount, qint64(4));

        // The older shape only after a 400, and only once.
        rig.api.clearRequests();
        rig.api.failNext(QStringLiteral("/v1/playlists/pl0/items"), Api::status(400), 2);
        auto twice = rig.run(rig.client->removeFromPlaylist(playlist, song));
        QVERIFY(twice->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(), 2);
        QCOMPARE(rig.playlist(0).trackCount, qint64(4));
    }

    void removeWithoutCacheRereadsTheCount()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        auto removed = rig.run(rig.client->removeFromPlaylist(rig.playlist(3), spotifyTrack(QStringLiteral("x"))));
        QVERIFY(!removed->error);
        QCOMPARE(rig.api.requests().first().method, QByteArray("DELETE"));
        QCOMPARE(rig.api.requests().last().method, QByteArray("GET")); // the fake still holds five
        QCOMPARE(rig.playlist(3).trackCount, qint64(5));
        QVERIFY(rig.client->cachedTracks(QStringLiteral("pl3")));
    }

    void savesAndRemovesAlbums()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        const Collection album = rig.client->savedAlbums().at(2);
        auto saved = rig.run(rig.client->setAlbumSaved(album, true));
        QVERIFY(!saved->error);
        QCOMPARE(rig.lastLine(), QStringLiteral("PUT /v1/me/library?uris=spotify%3Aalbum%3Aal2"));
        QVERIFY(rig.api.requests().last().body.isEmpty());
        QCOMPARE(rig.client->savedAlbums().size(), 3);
        QCOMPARE(rig.client->savedAlbums().first().id, QStringLiteral("al2"));

        // An older Web API without "/v1/me/library" still takes "/v1/me/albums".
        rig.api.clearRequests();
        rig.api.setDevelopmentMode(false);
        rig.api.failNext(QStringLiteral("/v1/me/library"), Api::notFound());
        auto removed = rig.run(rig.client->setAlbumSaved(album, false));
        QVERIFY(!removed->error);
        QCOMPARE(rig.api.requestCount(), 2);
        QCOMPARE(rig.lastLine(), QStringLiteral("DELETE /v1/me/albums?ids=al2"));
        QCOMPARE(rig.client->savedAlbums().size(), 2);

        rig.api.clearRequests();
        rig.api.failNext(QStringLiteral("/v1/me/library"), Api::status(400));
        auto failed = rig.run(rig.client->setAlbumSaved(album, true));
        QVERIFY(failed->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(), 1);
        QCOMPARE(rig.client->savedAlbums().size(), 2);
    }

    void removesAPlaylistFromTheLibrary()
    {
        WritesRig rig;
        QVERIFY(rig.start());
        rig.cachedTracks(QStringLiteral("pl1"));
        rig.api.failNext(QStringLiteral("/v1/me/library"), Api::status(410));
        auto removed = rig.run(rig.client->removePlaylistFromLibrary(rig.playlist(1)));
        QVERIFY(!removed->error);
        QCOMPARE(rig.api.requests().first().query, QStringLiteral("uris=spotify%3Aplaylist%3Apl1"));
        QCOMPARE(rig.lastLine(), QStringLiteral("DELETE /v1/playlists/pl1/followers"));
        QCOMPARE(rig.client->playlists().size(), 4);
        QVERIFY(!rig.client->cachedTracks(QStringLiteral("pl1")));

        rig.api.clearRequests();
        rig.api.failNext(QStringLiteral("/v1/"), Api::notFound(), 2);
        auto failed = rig.run(rig.client->removePlaylistFromLibrary(rig.playlist(0)));
        QVERIFY(failed->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(), 2);
        QCOMPARE(rig.client->playlists().size(), 4);
    }
};

QTEST_GUILESS_MAIN(PlaylistWritesTest)
#include "playlist_writes_test.moc"
