#pragma once

#include "core/async/pending_result.h"
#include "core/records/artist.h"
#include "core/records/nav_entry.h"
#include "ui/artist/artist_page_data.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <QCoroTask>

#include <memory>

class AppStore;

// The artist pages' data, one load per artist for the whole run, shared by everyone who asks: the
// shell starts it while the artist's banner plays, and the page picks up the same load when it
// builds. A load that worked is kept, so an artist opened again shows at once without a request;
// one that failed is forgotten (every holder still gets its error), so "Try again" loads afresh.
// The extras (suggestions and summary) are kept the same way and never fail.
//
// In QML it is the `ArtistPages` singleton of the engine, over the engine's store.
class ArtistPageLoader : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ArtistPages)
    QML_SINGLETON

public:
    using PageLoad = PendingResult<ArtistPageData>;
    using ExtrasLoad = PendingResult<ArtistExtras>;

    explicit ArtistPageLoader(AppStore *store, QObject *parent = nullptr);
    ~ArtistPageLoader() override;

    static ArtistPageLoader *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    AppStore *store() const;

    // The running or finished load under the entry's key, started when there is none.
    std::shared_ptr<PageLoad> loadArtistPage(const ArtistNavEntry &entry);
    // The same for the extras, asked once the artist is known.
    std::shared_ptr<ExtrasLoad> loadArtistExtras(const ArtistNavEntry &entry, const Artist &artist);

    // The shell's head start for an artist that came on top; its outcome is not looked at.
    Q_INVOKABLE void prefetch(const QString &id, const QString &source, const QString &name);

    bool hasPageLoad(const QString &key) const { return m_state->pages.contains(key); }

private:
    struct State {
        QHash<QString, std::shared_ptr<PageLoad>> pages;
        QHash<QString, std::shared_ptr<ExtrasLoad>> extras;
    };

    static QCoro::Task<void> runPageLoad(QPointer<AppStore> store, ArtistNavEntry entry, std::shared_ptr<PageLoad> load,
                                         std::weak_ptr<State> state);
    static QCoro::Task<ArtistPageData> loadArtistPageData(QPointer<AppStore> store, ArtistNavEntry entry);
    static QCoro::Task<ArtistPageData> loadSpotifyArtist(QPointer<AppStore> store, ArtistNavEntry entry);
    static QCoro::Task<ArtistPageData> loadAudiusArtist(QPointer<AppStore> store, ArtistNavEntry entry);
    static QCoro::Task<ArtistExtras> loadExtras(QPointer<AppStore> store, ArtistNavEntry entry, Artist artist);

    QPointer<AppStore> m_store;
    std::shared_ptr<State> m_state;
};
