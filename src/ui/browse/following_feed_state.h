#pragma once

#include "app/store/app_store.h"
#include "core/records/feed_item.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The block of new releases and songs from the artists the user follows, as the Explore page shows
// it: a card per feed item (NEW on the items that arrived since the feed was last shown, for as
// long as this view lives), the followed artists' faces, and the notice when there is nothing to
// show. A tap opens a release, or plays the feed's songs from the tapped one.
class FollowingFeedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(bool following READ following NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(QVariantList avatars READ avatars NOTIFY changed)
    Q_PROPERTY(int moreCount READ moreCount NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)

public:
    static constexpr int ShownAvatars = 6;

    explicit FollowingFeedState(QObject *parent = nullptr);
    ~FollowingFeedState() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);

    bool following() const;
    QVariantList cards() const { return m_cards; }
    QVariantList avatars() const;
    int moreCount() const;
    QString subtitle() const;
    bool busy() const;
    QString notice() const;

    // After the first frame: the feed refreshes when it is stale.
    Q_INVOKABLE void start();
    Q_INVOKABLE void tapCard(int index, const QVariant &origin);
    // An avatar's tap: the artist's page, in the avatar's colour.
    Q_INVOKABLE void openArtist(int index, const QVariant &colour, const QVariant &origin);
    // The songs of the feed's song items, in feed order: the queue of a tap on a song card.
    QList<Track> songQueue() const;

    // "Single", "EP", "Compilation", "Album" or "Playlist".
    static QString releaseKindLabel(const FeedItem &item);
    // "Today", "Yesterday", "3 days ago", "1 week ago", ... "Mar 4", by local calendar days.
    static QString feedAgeLabel(const QDateTime &date, const QDateTime &now);
    static QString itemKey(const FeedItem &item);
    // The song a card shows: the item's song, or the release as a song for its cover.
    static Track displaySong(const FeedItem &item);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QPointer<AppStore> m_store;
    QSet<QString> m_freshKeys;
    QVariantList m_cards;
    bool m_markPending = false;
};
