#pragma once

#include "core/records/collection.h"
#include "core/records/nav_entry.h"
#include "core/records/nav_entry_record.h"
#include "ui/artist/artist_about.h"
#include "ui/artist/artist_page_data.h"
#include "ui/artist/artist_page_loader.h"
#include "ui/artist/artist_rules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// One artist page while its entry is on top: its load (shared with the shell's head start through
// the loader), then the extras once the artist is known, and everything the header and the sections
// show, worked out from them. It plays the top songs, follows and unfollows the artist, and follows
// the store's likes, followed artists and listening history as they change.
class ArtistPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ArtistPageLoader *loader READ loader WRITE setLoader NOTIFY loaderChanged)
    Q_PROPERTY(NavEntryRecord entry READ entry WRITE setEntry NOTIFY entryChanged)
    Q_PROPERTY(Status status READ status NOTIFY loadChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY entryChanged)
    // The page's accent: the entry's colour, gold without one; the header's shade is made from it.
    Q_PROPERTY(QColor colour READ colour NOTIFY entryChanged)
    Q_PROPERTY(QColor shade READ shade NOTIFY entryChanged)

    // The artist: the loaded one's values, or the entry's name alone while loading.
    Q_PROPERTY(QString name READ name NOTIFY loadChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY loadChanged)
    Q_PROPERTY(QString pictureLarge READ pictureLarge NOTIFY loadChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY loadChanged)
    Q_PROPERTY(bool verified READ verified NOTIFY loadChanged)
    Q_PROPERTY(QStringList stats READ stats NOTIFY loadChanged)
    // The stats as the header writes them, "   ·   " between.
    Q_PROPERTY(QString statsLine READ statsLine NOTIFY loadChanged)

    // The sections.
    Q_PROPERTY(QVariantList topTracks READ topTracks NOTIFY loadChanged)
    Q_PROPERTY(int topTrackCount READ topTrackCount NOTIFY loadChanged)
    Q_PROPERTY(QVariantList albums READ albums NOTIFY loadChanged)
    Q_PROPERTY(QVariantList singles READ singles NOTIFY loadChanged)
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY loadChanged)
    // The release shelves that have releases, in order: each {title, releases, gap} (the space above).
    Q_PROPERTY(QVariantList shelves READ shelfList NOTIFY loadChanged)
    Q_PROPERTY(bool hasLatestRelease READ hasLatestRelease NOTIFY loadChanged)
    Q_PROPERTY(Collection latestRelease READ latestRelease NOTIFY loadChanged)
    Q_PROPERTY(bool extrasReady READ extrasReady NOTIFY extrasChanged)
    // Each {name, picture, id, source}.
    Q_PROPERTY(QVariantList related READ related NOTIFY extrasChanged)
    Q_PROPERTY(QString aboutBio READ aboutBio NOTIFY aboutChanged)
    Q_PROPERTY(QString aboutWikiAddress READ aboutWikiAddress NOTIFY aboutChanged)
    Q_PROPERTY(bool aboutHasMoreLink READ aboutHasMoreLink NOTIFY aboutChanged)
    // Each {icon, value, label, compact}.
    Q_PROPERTY(QVariantList aboutChips READ aboutChips NOTIFY aboutChanged)

    Q_PROPERTY(bool following READ following NOTIFY followingChanged)

public:
    enum class Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    explicit ArtistPageState(QObject *parent = nullptr);
    ~ArtistPageState() override;

    ArtistPageLoader *loader() const { return m_loader; }
    void setLoader(ArtistPageLoader *loader);
    NavEntryRecord entry() const { return m_entryRecord; }
    void setEntry(const NavEntryRecord &entry);

    Status status() const { return m_status; }
    QString errorText() const;
    QColor colour() const;
    QColor shade() const { return ArtistRules::shadeOf(colour()); }

    const std::optional<ArtistPageData> &data() const { return m_data; }
    QString name() const;
    QString picture() const { return m_data ? m_data->artist.picture : QString(); }
    QString pictureLarge() const { return m_data ? m_data->artist.pictureLarge : QString(); }
    QString cover() const { return m_data ? m_data->artist.cover : QString(); }
    bool verified() const { return m_data && m_data->artist.verified; }
    QStringList stats() const { return m_data ? ArtistRules::headerStats(m_data->artist) : QStringList(); }
    QString statsLine() const { return stats().join(QStringLiteral("   ·   ")); }

    QList<Track> topTrackList() const { return m_data ? m_data->topTracks : QList<Track>(); }
    QVariantList topTracks() const;
    int topTrackCount() const { return m_data ? int(m_data->topTracks.size()) : 0; }
    const ArtistRules::Shelves &shelves() const { return m_shelves; }
    QVariantList albums() const { return asVariants(m_shelves.albums); }
    QVariantList singles() const { return asVariants(m_shelves.singles); }
    QVariantList playlists() const { return asVariants(m_shelves.playlists); }
    QVariantList shelfList() const;
    bool hasLatestRelease() const { return m_shelves.latest.has_value(); }
    Collection latestRelease() const { return m_shelves.latest.value_or(Collection()); }
    bool extrasReady() const { return m_extras.has_value(); }
    const QList<SimilarArtist> &relatedArtists() const { return m_related; }
    QVariantList related() const;
    const ArtistAbout &about() const { return m_about; }
    QString aboutBio() const { return m_about.bio; }
    QString aboutWikiAddress() const { return m_about.wikiAddress; }
    bool aboutHasMoreLink() const { return m_about.hasMoreLink(); }
    QVariantList aboutChips() const { return m_about.chipMaps(); }
    bool following() const;

    // "Try again": a new load (the failed one is gone from the loader).
    Q_INVOKABLE void retry();
    // Play and "Shuffle" of the header and the sticky bar, and "Play all": the whole list of top
    // songs from its first song, shuffled or not. Nothing without songs.
    Q_INVOKABLE void playTopTracks(bool shuffle);
    // A top song's tile: the whole list from that song, also when it is the current one.
    Q_INVOKABLE void playTopTrack(int index);
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE bool aboutTwoColumns(double width) const { return m_about.twoColumnsAt(width); }
    Q_INVOKABLE void openWikipedia() const;

Q_SIGNALS:
    void loaderChanged();
    void entryChanged();
    void loadChanged();
    void extrasChanged();
    void aboutChanged();
    void followingChanged();

private:
    template<typename T>
    static QVariantList asVariants(const QList<T> &values)
    {
        QVariantList list;
        for (const T &value : values)
            list.append(QVariant::fromValue(value));
        return list;
    }

    AppStore *store() const;
    const ArtistNavEntry *artistEntry() const;
    void start();
    void watchStore();
    static QCoro::Task<void> awaitPage(QPointer<ArtistPageState> self, std::shared_ptr<ArtistPageLoader::PageLoad> load,
                                       int generation);
    static QCoro::Task<void> awaitExtras(QPointer<ArtistPageState> self, std::shared_ptr<ArtistPageLoader::ExtrasLoad> load);
    void setData(ArtistPageData data);
    void setFailed();
    void updateAbout();
    void play(const QList<Track> &queue, int index);

    QPointer<ArtistPageLoader> m_loader;
    NavEntryRecord m_entryRecord;
    Status m_status = Status::Loading;
    int m_generation = 0;
    std::optional<ArtistPageData> m_data;
    ArtistRules::Shelves m_shelves;
    bool m_extrasAsked = false;
    std::optional<ArtistExtras> m_extras;
    QList<SimilarArtist> m_related;
    ArtistAbout m_about;
    QList<QMetaObject::Connection> m_storeConnections;
};
