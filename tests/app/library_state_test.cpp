#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "app/store/app_settings.h"
#include "app/store/library_state.h"
#include "support/records/test_records.h"

#include "support/store_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

Track song(const QString &id, const QString &title, const QString &artist, const QString &source = QStringLiteral("audius"))
{
    return testSong(id, {.title = title, .artist = artist, .source = source});
}

QStringList ids(const QList<Track> &tracks)
{
    QStringList result;
    for (const Track &track : tracks)
        result.append(track.id);
    return result;
}

QStringList folderText(const AppStore &store)
{
    QStringList result;
    for (const auto &[name, playlists] : store.library().folders().folders())
        result.append(name + QLatin1Char('=') + playlists.join(QLatin1Char(',')));
    return result;
}

// "a" is the song "Song a" by "Art" with id "a"; "sa" is the same song saved in Spotify.
Track named(const QString &id)
{
    const bool spotify = id.startsWith(QLatin1Char('s'));
    return song(id, QStringLiteral("Song ") + (spotify ? id.mid(1) : id), QStringLiteral("Art"),
                spotify ? QStringLiteral("spotify") : QStringLiteral("audius"));
}

QList<Track> namedSongs(const QString &ids)
{
    QList<Track> tracks;
    for (const QString &id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tracks.append(named(id));
    return tracks;
}

} // namespace

class LibraryStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownLikeShadowsTheSameSongSavedInSpotify()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.toggleLike(song("au9", " wave ", "Alpha feat. Gamma"));
        fixture.spotifyClient->setLibrary({song("sp1", "Wave", "Alpha", "spotify"), song("sp2", "Tide", "Beta", "spotify")}, true);

        QCOMPARE(ids(store.allLikedTracks()), (QStringList{"au9", "sp2"}));
        QVERIFY(store.isLiked(song("other", "WAVE", "alpha")));
        QCOMPARE(store.likedTracksModel()->count(), 2);
    }

    void unlikeHidesTheSpotifyCopyAndLikingAgainRestoresIt()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        const Track saved = song("sp1", "Wave", "Alpha", "spotify");
        fixture.spotifyClient->setLibrary({saved}, true);
        store.toggleLike(song("au1", "Wave", "Alpha")); // already liked through Spotify: unlikes
        QVERIFY(!store.isLiked(saved));
        QCOMPARE(store.library().hiddenLikes().items(), QStringList{"sp1"});

        store.toggleLike(saved); // the saved track itself: unhidden, no own like
        QVERIFY(store.isLiked(saved));
        QVERIFY(store.library().ownLikes().isEmpty());
        QVERIFY(store.library().hiddenLikes().isEmpty());

        store.toggleLike(saved);
        store.toggleLike(song("au1", "Wave", "Alpha")); // another id: an own like
        QCOMPARE(ids(store.library().ownLikes()), QStringList{"au1"});
        QCOMPARE(ids(store.allLikedTracks()), QStringList{"au1"});

        // Both lists persist, and the next start sees the same.
        fixture.reload();
        fixture.spotifyClient->setLibrary({saved}, true);
        QCOMPARE(ids(fixture.store().allLikedTracks()), QStringList{"au1"});
        QCOMPARE(fixture.store().library().hiddenLikes().items(), QStringList{"sp1"});
    }

    void anUndoneUnlikePutsTheSongBackWhereItWas_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("unliked");
        // What happens before the undo: "like <id>" or "unlike <id>" through toggleLike.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("ownAfter");
        QTest::addColumn<QString>("likedAfter");

        QTest::newRow("from the middle") << "a b c d" << "" << "b" << "" << "a b c d" << "a b c d";
        QTest::newRow("the newest") << "a b c d" << "" << "a" << "" << "a b c d" << "a b c d";
        QTest::newRow("the oldest") << "a b c d" << "" << "d" << "" << "a b c d" << "a b c d";
        QTest::newRow("after a new like") << "a b c d" << "" << "c" << "like x" << "x a b c d" << "x a b c d";
        QTest::newRow("after the next one went too") << "a b c d" << "" << "b" << "unlike c" << "a b d" << "a b d";
        QTest::newRow("liked again meanwhile: nothing doubles") << "a b c d" << "" << "b" << "like b" << "b a c d"
                                                                << "b a c d";
        QTest::newRow("an own like and its Spotify copy") << "a b" << "sb sc" << "b" << "" << "a b" << "a b sc";
        QTest::newRow("a Spotify song alone") << "a" << "sb sc" << "sc" << "" << "a" << "a sb sc";
    }

    void anUndoneUnlikePutsTheSongBackWhereItWas()
    {
        QFETCH(QString, own);
        QFETCH(QString, saved);
        QFETCH(QString, unliked);
        QFETCH(QString, meanwhile);
        QFETCH(QString, ownAfter);
        QFETCH(QString, likedAfter);

        LibraryState state;
        state.setOwnLikes(namedSongs(own));
        state.setSpotifySavedTracks(namedSongs(saved));
        const LikeRemoval removal = state.unlike(named(unliked));
        QVERIFY(!removal.isEmpty());
        QVERIFY(!state.isLiked(named(unliked)));
        if (!meanwhile.isEmpty())
            state.toggleLike(named(meanwhile.section(QLatin1Char(' '), 1)));
        state.restoreLike(removal);
        QCOMPARE(ids(state.ownLikes()).join(QLatin1Char(' ')), ownAfter);
        QCOMPARE(ids(state.allLikedTracks()).join(QLatin1Char(' ')), likedAfter);
        QVERIFY(state.hiddenLikes().isEmpty());
    }

    void anUnlikeAndItsUndoAreSaved()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        for (const Track &track : namedSongs("c b a"))
            store.toggleLike(track);
        QCOMPARE(ids(store.allLikedTracks()), (QStringList{"a", "b", "c"}));

        QSignalSpy likes(&store, &AppStore::likesChanged);
        QVERIFY(store.unlike(named("x")).isEmpty()); // not liked: nothing to take back
        QCOMPARE(likes.count(), 0);
        const LikeRemoval removal = store.unlike(named("b"));
        QCOMPARE(likes.count(), 1);
        QCOMPARE(ids(fixture.reload().allLikedTracks()), (QStringList{"a", "c"}));

        fixture.store().restoreLike(removal);
        QCOMPARE(ids(fixture.store().likedTracksModel()->tracks()), (QStringList{"a", "b", "c"}));
        QCOMPARE(ids(fixture.reload().allLikedTracks()), (QStringList{"a", "b", "c"}));
    }

    void notInterestedWorksAcrossSources()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        const QList<Track> feed{song("a", "Wave", "Alpha"), song("sp:b", "Wave", "ALPHA & Co", "spotify"), song("c", "Calm", "Beta")};
        QVERIFY(&store.withoutHiddenSongs(feed).constFirst() == &feed.constFirst()); // the very same list
        QSignalSpy changed(&store, &AppStore::changed);
        store.setSongHidden(feed[0]);
        QCOMPARE(ids(store.withoutHiddenSongs(feed)), QStringList{"c"});
        QCOMPARE(changed.count(), 1);
        store.setSongHidden(feed[1], true); // the same key: nothing changes
        QCOMPARE(changed.count(), 1);
        store.setSongHidden(feed[1], false);
        QCOMPARE(ids(store.withoutHiddenSongs(feed)), (QStringList{"a", "sp:b", "c"}));
        store.setSongHidden(feed[2]);
        store.clearHiddenSongs();
        QCOMPARE(store.hiddenSongCount(), 0);
        QCOMPARE(changed.count(), 4);
    }

    void pinsPutTheNewestFirst()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.togglePin("p1");
        store.togglePin("p2");
        QCOMPARE(store.pinned(), (QStringList{"p2", "p1"}));
        store.togglePin("p1");
        QCOMPARE(store.pinned(), QStringList{"p2"});
        QCOMPARE(fixture.reload().pinned(), QStringList{"p2"});
    }

    void folderOperationsKeepOrderAndSurviveAReload()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        store.createFolder(" Zed ");
        store.createFolder("Alpha");
        store.createFolder("  Alpha "); // an existing name with blanks: nothing
        store.createFolder("   ");
        QCOMPARE(changed.count(), 2);

        store.moveToFolder("p1", std::optional<QString>("Zed"));
        store.moveToFolder("p2", std::optional<QString>("Alpha"));
        store.moveToFolder("p3", std::optional<QString>(" Middle ")); // created at the end
        store.moveToFolder("p1", std::optional<QString>("Alpha"));     // Zed stays, now empty
        store.moveToFolder("p2", std::nullopt);                         // out of all folders
        QCOMPARE(folderText(store), (QStringList{"Zed=", "Alpha=p1", "Middle=p3"}));
        QCOMPARE(store.folderOf("p1"), std::optional<QString>("Alpha"));
        QCOMPARE(store.folderOf("p2"), std::nullopt);

        store.setOpenFolder(QStringLiteral("Alpha"));
        store.renameFolder("Alpha", " Beta ");
        QCOMPARE(folderText(store), (QStringList{"Zed=", "Beta=p1", "Middle=p3"}));
        QCOMPARE(store.openFolder(), std::optional<QString>("Beta"));

        const int before = changed.count();
        store.renameFolder("Beta", "Middle"); // would merge two folders' lists: refused
        store.renameFolder("Beta", "Beta");
        store.renameFolder("Nope", "Other");
        store.renameFolder("Beta", "  ");
        QCOMPARE(changed.count(), before);
        QCOMPARE(folderText(store), (QStringList{"Zed=", "Beta=p1", "Middle=p3"}));

        store.deleteFolder("Beta");
        QCOMPARE(store.openFolder(), std::nullopt);
        store.deleteFolder("Nope"); // still saves and notifies
        QCOMPARE(changed.count(), before + 2);

        QCOMPARE(folderText(fixture.reload()), (QStringList{"Zed=", "Middle=p3"}));
    }

    // A write that fails leaves the state as the files hold it, so the next start agrees.
    void failedSaveKeepsStateAndFilesInStep()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.createFolder("Alpha");
        store.moveToFolder("p1", std::optional<QString>("Alpha"));
        store.toggleLike(song("a1", "Wave", "Alpha"));

        // A folder where the temporary copy must go makes every write of these files fail.
        QDir folder(fixture.appData.appFolder());
        QVERIFY(folder.mkdir("settings.json.tmp"));
        QSignalSpy changed(&store, &AppStore::changed);
        store.moveToFolder("p1", std::optional<QString>("Beta"));
        store.toggleLike(song("a1", "Wave", "Alpha"));
        store.togglePin("p9");
        QVERIFY(folder.rmdir("settings.json.tmp"));

        // settings.json can be written but likes.json cannot: the hidden likes go back as well.
        QVERIFY(folder.mkdir("likes.json.tmp"));
        fixture.spotifyClient->setLibrary({song("sp1", "Wave", "Alpha", "spotify")}, true);
        changed.clear();
        store.toggleLike(song("a1", "Wave", "Alpha"));
        QVERIFY(folder.rmdir("likes.json.tmp"));
        QVERIFY(store.library().hiddenLikes().isEmpty());
        QVERIFY(fixture.file(AppSettings::FileName).at("hidden_likes").as_array().empty());

        QCOMPARE(changed.count(), 0);
        QCOMPARE(folderText(store), QStringList{"Alpha=p1"});
        QCOMPARE(ids(store.allLikedTracks()), QStringList{"a1"});
        QVERIFY(store.pinned().isEmpty());
        AppStore &next = fixture.reload();
        QCOMPARE(folderText(next), QStringList{"Alpha=p1"});
        QCOMPARE(ids(next.allLikedTracks()), QStringList{"a1"});
    }

    void recentSearchesKeepTheLastEightOncePerText()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.showPage(AppPage::Stats);
        store.openArtist("a1", std::nullopt, std::nullopt, "A", "audius");
        store.runSearch("  ABBA ");
        QCOMPARE(store.query(), QStringLiteral("ABBA"));
        QCOMPARE(store.page(), AppPage::Explore);
        QCOMPARE(store.navDepth(), 0);
        QCOMPARE(store.navKind(), NavKind::Page);
        for (int i = 1; i <= 8; ++i)
            store.runSearch(QStringLiteral("q%1").arg(i));
        QCOMPARE(store.recentSearches().size(), 8);
        QCOMPARE(store.recentSearches().constLast(), QStringLiteral("q1")); // ABBA dropped
        store.runSearch("abba");
        store.runSearch("Abba");
        QCOMPARE(store.recentSearches().constFirst(), QStringLiteral("Abba"));
        QCOMPARE(store.recentSearches().filter(QRegularExpression(QStringLiteral("^abba$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);

        QSignalSpy changed(&store, &AppStore::changed);
        const QStringList before = store.recentSearches();
        store.runSearch("   ");
        QCOMPARE(store.query(), QString());
        QCOMPARE(store.recentSearches(), before);
        store.runSearch("not kept", false);
        QCOMPARE(store.recentSearches(), before);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(fixture.reload().recentSearches(), before);
        fixture.store().clearRecentSearches();
        QVERIFY(fixture.reload().recentSearches().isEmpty());
    }

    void likesFileSkipsEntriesThatAreNoObjects()
    {
        StoreFixture fixture;
        writeJsonFile(fixture.folder, LibraryState::LikesFileName,
                      boost::json::parse(R"({"tracks":[{"id":1,"title":"A"},"junk",null,{"id":"b"}]})"));
        QCOMPARE(ids(LibraryState::loadLikes(fixture.folder)), (QStringList{"1", "b"}));
        writeJsonFile(fixture.folder, LibraryState::LikesFileName, boost::json::parse(R"({"tracks":{"id":"x"}})"));
        QVERIFY(LibraryState::loadLikes(fixture.folder).isEmpty());
    }

    void privateSessionIsNotSaved()
    {
        StoreFixture fixture;
        QSignalSpy changed(&fixture.store(), &AppStore::changed);
        fixture.store().setPrivateSession(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!fixture.reload().privateSession());
    }
};

QTEST_GUILESS_MAIN(LibraryStateTest)
#include "library_state_test.moc"
