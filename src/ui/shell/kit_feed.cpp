#include "kit_feed.h"

#include "store_track_actions.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "app/performance/quality_model_interface.h"
#include "covers/local_cover_store.h"
#include "env/kit_context.h"
#include "env/kit_environment.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "tracks/kit_tracks.h"

namespace {

KitEnvironment::Quality kitQuality(Quality mode)
{
    switch (mode) {
    case Quality::Lite:
        return KitEnvironment::Quality::Lite;
    case Quality::Balanced:
        return KitEnvironment::Quality::Balanced;
    case Quality::Full:
        break;
    }
    return KitEnvironment::Quality::Full;
}

} // namespace

KitFeed::KitFeed(QObject *parent)
    : QObject(parent)
{
}

KitFeed::KitFeed(KitContext &kit, QObject *parent)
    : QObject(parent)
    , m_kit(&kit)
{
}

KitFeed::~KitFeed()
{
    release();
}

KitContext *KitFeed::kit()
{
    if (!m_kit)
        m_kit = KitContext::of(this);
    return m_kit;
}

void KitFeed::release()
{
    if (m_kit && m_trackActions && m_kit->tracks().actions() == m_trackActions.get()) {
        m_kit->tracks().setActions(nullptr);
        m_kit->tracks().setAddToPlaylistContent(QUrl());
    }
    m_trackActions.reset();
    // The registrar writes into the kit's store, which may go before the store does.
    if (m_store) {
        if (auto *library = m_store->spotifyClient())
            library->setCoverRegistrar({});
    }
}

AppStore *KitFeed::store() const
{
    return m_store;
}

void KitFeed::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        if (PlayerInterface *player = m_store->player())
            disconnect(player, nullptr, this, nullptr);
        if (SpotifyAccountInterface *account = m_store->spotifyAccount())
            disconnect(account, nullptr, this, nullptr);
        if (m_kit)
            disconnect(&m_kit->environment(), nullptr, this, nullptr);
    }
    release();
    m_store = store;
    KitContext *context = kit();
    if (m_store && context) {
        KitEnvironment &environment = context->environment();
        // Only what the kit shows: a change elsewhere in the store leaves its views alone.
        for (auto signal : {&AppStore::backdropChanged, &AppStore::reduceMotionChanged, &AppStore::userNameChanged})
            connect(m_store, signal, this, &KitFeed::update);
        if (QualityModelInterface *quality = m_store->qualityModel())
            connect(quality, &QualityModelInterface::changed, this, &KitFeed::update);
        // The song rows re-read their hearts on a change of the likes, their current-song look on
        // a change of the Player's song or state; nothing else reaches them.
        KitTracks *tracks = &context->tracks();
        const auto likesChanged = [tracks] { tracks->notifyLikesChanged(); };
        const auto playChanged = [tracks] { tracks->notifyPlayChanged(); };
        connect(m_store, &AppStore::likesChanged, this, likesChanged);
        if (PlayerInterface *player = m_store->player()) {
            connect(player, &PlayerInterface::currentTrackChanged, this, playChanged);
            connect(player, &PlayerInterface::stateChanged, this, playChanged);
        }
        // The card dialogs show the store's state in a place of their own.
        connect(m_store, &AppStore::changed, this, [kit = &environment] { kit->notifyStoreChanged(); });
        m_trackActions = std::make_unique<StoreTrackActions>(*m_store);
        context->tracks().setActions(m_trackActions.get());
        // The song rows' add-to-playlist dialog is the library screens' full one.
        context->tracks().setAddToPlaylistContent(QUrl(QStringLiteral("qrc:/Tallowen/Release/AddToPlaylistDialog.qml")));
        if (SpotifyAccountInterface *account = m_store->spotifyAccount())
            connect(account, &SpotifyAccountInterface::changed, this, &KitFeed::update);
        // A cover uploaded to a playlist shows from memory until Spotify serves it.
        if (auto *library = m_store->spotifyClient()) {
            library->setCoverRegistrar([covers = &context->localCovers()](const QString &playlistId, const QByteArray &bytes) {
                return covers->registerCover(playlistId, bytes);
            });
        }
        connect(&environment, &KitEnvironment::artistRequested, this,
                [this](const QString &id, const QColor &colour, const QVariant &origin, const QString &name, const QString &source) {
                    if (m_store)
                        m_store->openArtist(id, colour.isValid() ? QVariant(colour) : QVariant(), origin, name, source);
                });
        update();
    }
    Q_EMIT storeChanged();
}

void KitFeed::update()
{
    if (!m_store || !m_kit)
        return;
    KitEnvironment &kit = m_kit->environment();
    kit.setThemeId(m_store->backdrop());
    kit.setReduceMotion(m_store->reduceMotion());
    QualityModelInterface *quality = m_store->qualityModel();
    kit.setQuality(quality ? kitQuality(quality->mode()) : KitEnvironment::Quality::Full);
    SpotifyAccountInterface *account = m_store->spotifyAccount();
    kit.setSpotifyConnected(account && account->isConnected());
    kit.setUserName(m_store->userName());
}
