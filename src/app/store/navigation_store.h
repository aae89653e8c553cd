#pragma once

#include "app/store/app_navigation.h"
#include "core/records/collection.h"
#include "core/records/nav_entry.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

// Where the user is: the top-level page, the artist and release pages stacked over it (top last),
// the kind of the last step (which picks the page transition), the search query and whether the
// now-playing overlay is open. Each step changes what it changes, announces each changed value,
// and then `navigated` once, so a listener that needs the whole step sees it complete.
class NavigationStore : public QObject
{
    Q_OBJECT
public:
    // Whether a song is loaded: the overlay opens only over one.
    using SongLoaded = std::function<bool()>;

    NavigationStore(AppPage startPage, SongLoaded songLoaded, QObject *parent = nullptr);

    AppPage page() const { return m_page; }
    NavKind navKind() const { return m_navKind; }
    const QList<NavEntry> &navStack() const { return m_navStack; }
    std::optional<QPointF> transitionOrigin() const { return m_transitionOrigin; }
    std::optional<QColor> backColour() const { return m_backColour; }
    bool nowPlayingOpen() const { return m_nowPlayingOpen; }
    QString query() const { return m_query; }

    void showPage(AppPage page, std::optional<QPointF> origin = std::nullopt);
    void openArtist(const QString &id, std::optional<QColor> colour, std::optional<QPointF> origin, const QString &name,
                    const QString &source);
    void openRelease(const Collection &collection, std::optional<QPointF> origin = std::nullopt);
    // Closes the overlay, else leaves the top page; false when there was nothing to go back from.
    bool goBack(std::optional<QPointF> origin = std::nullopt);
    void openNowPlaying();
    void closeNowPlaying();
    // The results of a search show on Explore.
    void showSearch(const QString &query);

Q_SIGNALS:
    void pageChanged();
    void navKindChanged();
    void navStackChanged();
    void transitionOriginChanged();
    void backColourChanged();
    void nowPlayingOpenChanged();
    void queryChanged();
    void navigated();

private:
    struct Snapshot {
        AppPage page;
        NavKind kind;
        QStringList keys;
        std::optional<QPointF> origin;
        std::optional<QColor> backColour;
        bool nowPlayingOpen;
        QString query;
    };
    Snapshot snapshot() const;
    // Announces what differs from `before`; nothing at all when nothing does.
    void announceSince(const Snapshot &before);
    void clearStackForPage();

    SongLoaded m_songLoaded;
    AppPage m_page = AppPage::Explore;
    QList<NavEntry> m_navStack; // bottom first
    NavKind m_navKind = NavKind::Page;
    std::optional<QPointF> m_transitionOrigin;
    std::optional<QColor> m_backColour;
    bool m_nowPlayingOpen = false;
    QString m_query;
};
