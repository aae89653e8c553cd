#include "core/records/json_fields.h"
#include "app/store/following_store.h"
#include "services/stats/listen_history.h"

#include "support/store_fixture.h"

#include <QTest>

namespace {

Track song(int i)
{
    Track track;
    track.id = QStringLiteral("id-%1").arg(i);
    track.title = QStringLiteral("Song %1").arg(i);
    track.artist = QStringLiteral("Artist %1 feat. Guest").arg(i % 3);
    track.duration = 200 + i;
    if (i % 2) {
        track.source = QStringLiteral("spotify");
        track.uri = QStringLiteral("spotify:track:%1").arg(i);
    }
    return track;
}

QString text(const boost::json::value &json)
{
    return QString::fromStdString(JsonFields::compact(json));
}

QString historyText(AppStore &store)
{
    boost::json::array events;
    for (const ListenEvent &event : store.listenHistory().events())
        events.push_back(event.toJson());
    return text(events);
}

QString followingText(AppStore &store)
{
    FollowingStore &following = store.followingStore();
    boost::json::array artists;
    for (const FollowedArtist &artist : following.artists())
        artists.push_back(artist.toJson());
    boost::json::array feed;
    for (const FeedItem &item : following.feed())
        feed.push_back(item.toJson());
    return text(artists) + text(feed) + following.seen().items().join(',') +
        QString::number(following.feedAt() ? following.feedAt()->toMSecsSinceEpoch() : -1);
}

QString likesText(const AppStore &store)
{
    boost::json::array likes;
    for (const Track &track : store.library().ownLikes())
        likes.push_back(track.toJson());
    return text(likes);
}

} // namespace

class StoreReloadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Everything the store keeps in files reads back as it was written, and writing it again
    // gives the same files.
    void aReloadOfEveryFileGivesTheSameState()
    {
        StoreFixture fixture;
        const qint64 now = QDateTime(QDate(2026, 12, 15), QTime(9, 30)).toMSecsSinceEpoch();
        fixture.clock.setNow(now);
        AppStore &store = fixture.reload();
        store.completeOnboarding("Ada", "ada@example.org", false, QStringLiteral("25-34"), std::nullopt);
        store.setBackdrop("ember");
        store.setReduceMotion(true);
        store.setPageTransitions(false);
        store.setStartPage("library");
        store.setAutoplay(false);
        store.setLyricsOpen(true);
        store.chooseAudioOutput(QStringLiteral("sink-2"));
        fixture.quality->setPromptAnswered(true);
        fixture.quality->setMode("lite");
        fixture.player->setUnmutedVolume(0.4567);
        fixture.player->setVolume(0.123456);
        for (int i = 0; i < 6; ++i)
            store.toggleLike(song(i));
        store.setSongHidden(song(10));
        store.togglePin("pl-1");
        store.togglePin("al-2");
        store.createFolder("Zed");
        store.createFolder("Alpha");
        store.moveToFolder("pl-1", std::optional<QString>("Alpha"));
        store.moveToFolder("pl-3", std::optional<QString>("Zed"));
        store.runSearch("calm");
        store.runSearch("ABBA");
        for (int i = 0; i < 12; ++i)
            fixture.player->reportListen(song(i % 7), 60'000 + i, i % 2 == 0, QDateTime::fromMSecsSinceEpoch(now - (12 - i) * 600'000));
        FollowedArtist artist{"au-1", "One", "https://img.example/1.jpg", "audius"};
        Collection release;
        release.id = "rel-1";
        release.name = "First";
        release.date = "2026-12-01";
        store.followingStore().follow(artist);
        QVERIFY(fixture.audius);
        fixture.audius->collections[artist.id] = {release};
        store.followingStore().refreshFeed(true);
        QCOMPARE(store.followingStore().feed().size(), 1);
        store.followingStore().markFeedSeen();
        fixture.clock.advance(600); // the volume's delayed save

        const AppSettings settings = store.currentSettings();
        const QString likes = likesText(store);
        const QString history = historyText(store);
        const QString following = followingText(store);
        const QStringList files{"settings.json", "likes.json", "history.json", "following.json"};
        QStringList before;
        for (const QString &name : files)
            before.append(fixture.fileText(name));

        AppStore &next = fixture.reload();
        QCOMPARE(next.currentSettings(), settings);
        QCOMPARE(next.page(), AppPage::Library);
        QCOMPARE(likesText(next), likes);
        QCOMPARE(historyText(next), history);
        QCOMPARE(followingText(next), following);
        QCOMPARE(fixture.player->volume(), 0.123);

        next.saveSettings();
        LibraryState::saveLikes(fixture.folder, next.library().ownLikes());
        next.followingStore().save();
        QStringList after;
        for (const QString &name : files)
            after.append(fixture.fileText(name));
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(StoreReloadTest)
#include "store_reload_test.moc"
