#include "app/shell/nav_snapshot.h"
#include "app/shell/page_banners.h"

#include <QTest>

namespace {

NavSnapshot pageSnapshot(AppPage page)
{
    return NavSnapshot{page, std::nullopt, NavKind::Page};
}

ArtistNavEntry artist(const QString &name, std::optional<QColor> colour = std::nullopt)
{
    return ArtistNavEntry{QStringLiteral("a7"), name, colour, QStringLiteral("spotify")};
}

ReleaseNavEntry release()
{
    Collection collection;
    collection.id = QStringLiteral("r9");
    collection.name = QStringLiteral("Night Drive");
    collection.source = QStringLiteral("audius");
    return ReleaseNavEntry{collection};
}

} // namespace

class PageBannersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routeKeys_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("top"); // 0 none, 1 artist, 2 release
        QTest::addColumn<QString>("key");
        QTest::newRow("explore") << int(AppPage::Explore) << 0 << "explore";
        QTest::newRow("trending") << int(AppPage::Trending) << 0 << "trending";
        QTest::newRow("liked") << int(AppPage::Liked) << 0 << "liked";
        QTest::newRow("recent") << int(AppPage::Recent) << 0 << "recent";
        QTest::newRow("stats") << int(AppPage::Stats) << 0 << "stats";
        QTest::newRow("library") << int(AppPage::Library) << 0 << "library";
        QTest::newRow("settings") << int(AppPage::Settings) << 0 << "settings";
        // The entry on top wins over the page under it.
        QTest::newRow("artist") << int(AppPage::Trending) << 1 << "artist:spotify:a7";
        QTest::newRow("release") << int(AppPage::Liked) << 2 << "release:audius:r9";
    }

    void routeKeys()
    {
        QFETCH(int, page);
        QFETCH(int, top);
        QFETCH(QString, key);
        NavSnapshot snapshot = pageSnapshot(AppPage(page));
        if (top == 1)
            snapshot.top = artist(QStringLiteral("Nova"));
        else if (top == 2)
            snapshot.top = release();
        QCOMPARE(routeKey(snapshot), key);
    }

    void pageBanners_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("accent");
        QTest::newRow("explore") << int(AppPage::Explore) << "halo" << "Explore" << QColor(0xD9906C) << QColor(0xE8B45F);
        QTest::newRow("trending") << int(AppPage::Trending) << "vinyl" << "Trending" << QColor(0x70A18D) << QColor(0xB7D66A);
        QTest::newRow("liked") << int(AppPage::Liked) << "ripple" << "Liked songs" << QColor(0xC77D91) << QColor(0xE6A3B5);
        QTest::newRow("recent") << int(AppPage::Recent) << "ripple" << "Recently played" << QColor(0x6FA3C7) << QColor(0xA9C8E0);
        QTest::newRow("stats") << int(AppPage::Stats) << "ripple" << "Your stats" << QColor(0xD9707A) << QColor(0x8E7CC3);
        QTest::newRow("library") << int(AppPage::Library) << "ripple" << "Your Library" << QColor(0x8E7CC3) << QColor(0xE2AB56);
        QTest::newRow("settings") << int(AppPage::Settings) << "ripple" << "Settings" << QColor(0x9C8B7A) << QColor(0xD9B98A);
    }

    void pageBanners()
    {
        QFETCH(int, page);
        QFETCH(QString, style);
        QFETCH(QString, title);
        QFETCH(QColor, color);
        QFETCH(QColor, accent);
        const std::optional<PageOpenScene> banner = PageBanners::forNavigation(pageSnapshot(AppPage(page)), std::nullopt, true);
        QVERIFY(banner);
        QCOMPARE(banner->style, style);
        QCOMPARE(banner->title, title);
        QCOMPARE(banner->color, color);
        QCOMPARE(banner->accent, accent);
        QCOMPARE(banner->durationMs, 1000);
        QCOMPARE(banner->coverEnd, 0.46);
        QCOMPARE(banner->revealStart, 0.54);
        QCOMPARE(banner->caption, QStringLiteral("NOW OPENING"));
    }

    void choiceByKindAndSettings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("top"); // 0 none, 1 artist, 2 release
        QTest::addColumn<bool>("transitionsOn");
        QTest::addColumn<QString>("style"); // empty: no banner
        QTest::newRow("page") << int(NavKind::Page) << 0 << true << "halo";
        QTest::newRow("page, transitions off") << int(NavKind::Page) << 0 << false << "";
        QTest::newRow("open artist") << int(NavKind::OpenArtist) << 1 << true << "autograph";
        QTest::newRow("open artist, transitions off") << int(NavKind::OpenArtist) << 1 << false << "";
        // An artist kind with no artist on top (a stale kind) plays nothing.
        QTest::newRow("open artist, release on top") << int(NavKind::OpenArtist) << 2 << true << "";
        QTest::newRow("back from artist") << int(NavKind::BackFromArtist) << 0 << true << "ripple";
        QTest::newRow("back from artist, transitions off") << int(NavKind::BackFromArtist) << 0 << false << "";
        QTest::newRow("open release") << int(NavKind::OpenRelease) << 2 << true << "";
        QTest::newRow("back from release") << int(NavKind::BackFromRelease) << 0 << true << "";
    }

    void choiceByKindAndSettings()
    {
        QFETCH(int, kind);
        QFETCH(int, top);
        QFETCH(bool, transitionsOn);
        QFETCH(QString, style);
        NavSnapshot snapshot{AppPage::Explore, std::nullopt, NavKind(kind)};
        if (top == 1)
            snapshot.top = artist(QStringLiteral("Nova"), QColor(0x336699));
        else if (top == 2)
            snapshot.top = release();
        const std::optional<PageOpenScene> banner = PageBanners::forNavigation(snapshot, QColor(0x884422), transitionsOn);
        QCOMPARE(banner ? banner->style : QString(), style);
    }

    void artistBanners()
    {
        NavSnapshot open{AppPage::Explore, artist(QStringLiteral("Nova"), QColor(0x336699)), NavKind::OpenArtist};
        const PageOpenScene autograph = *PageBanners::forNavigation(open, std::nullopt, true);
        QCOMPARE(autograph.title, QStringLiteral("Nova"));
        QCOMPARE(autograph.color, QColor(0x336699));
        QCOMPARE(autograph.accent, QColor(0xE8C27A));
        QCOMPARE(autograph.durationMs, 2450);
        QCOMPARE(autograph.coverEnd, 0.27);
        QCOMPARE(autograph.revealStart, 0.79);
        // An artist opened without a colour still draws its ink.
        QCOMPARE(PageBanners::openArtist(artist(QStringLiteral("Nova"))).color, QColor(0xE2AB56));

        const PageOpenScene back = PageBanners::backFromArtist(QColor(0x336699));
        QCOMPARE(back.title, QString());
        QCOMPARE(back.color, QColor(0x336699));
        QCOMPARE(back.accent, QColor(0x336699));
        QCOMPARE(back.durationMs, 850);
        QCOMPARE(PageBanners::backFromArtist(std::nullopt).color, QColor(0xE2AB56));
    }

    void privateSessionBanners()
    {
        const PageOpenScene on = PageBanners::privateSession(true);
        QCOMPARE(on.caption, QStringLiteral("SWITCHING ON"));
        QCOMPARE(on.title, QStringLiteral("Private session"));
        QCOMPARE(on.color, QColor(0x4B3F9E));
        QCOMPARE(on.accent, QColor(0x8E7CE0));
        QCOMPARE(on.durationMs, 1100);
        const PageOpenScene off = PageBanners::privateSession(false);
        QCOMPARE(off.caption, QStringLiteral("SWITCHING OFF"));
        QCOMPARE(off.color, QColor(0xE2AB56));
        QCOMPARE(off.durationMs, 950);
    }
};

QTEST_GUILESS_MAIN(PageBannersTest)
#include "page_banners_test.moc"
