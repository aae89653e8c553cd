#pragma once

// The services as QML sees them through the AppStore (AppStore.securityState, AppStore.charts,
// ...): each is the service's interface under the service's own name, made in C++ only. Their
// enumerations read as `SpotifyAccount.Waiting`, `UpdateService.Ready`, `Quality.Lite`.

#include "account/security/security_state_interface.h"
#include "account/session/account_session_interface.h"
#include "account/sync/library_sync_interface.h"
#include "app/performance/quality_model_interface.h"
#include "platform/audio/audio_outputs_interface.h"
#include "services/charts/charts_service_interface.h"
#include "services/charts/fresh_drops_interface.h"
#include "services/lyrics/lyrics_service_interface.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "updater/update_service_interface.h"

#include <QObject>
#include <QQmlEngine>

struct SecurityStateForeign
{
    Q_GADGET
    QML_FOREIGN(SecurityStateInterface)
    QML_NAMED_ELEMENT(SecurityState)
    QML_UNCREATABLE("The app lock comes from the AppStore (AppStore.securityState).")
};

struct SpotifyAccountForeign
{
    Q_GADGET
    QML_FOREIGN(SpotifyAccountInterface)
    QML_NAMED_ELEMENT(SpotifyAccount)
    QML_UNCREATABLE("The Spotify link comes from the AppStore (AppStore.spotifyAccount).")
};

struct SpotifyClientForeign
{
    Q_GADGET
    QML_FOREIGN(SpotifyClientInterface)
    QML_NAMED_ELEMENT(SpotifyClient)
    QML_UNCREATABLE("The Spotify library comes from the AppStore (AppStore.spotifyLibrary).")
};

struct AccountSessionForeign
{
    Q_GADGET
    QML_FOREIGN(AccountSessionInterface)
    QML_NAMED_ELEMENT(AccountSession)
    QML_UNCREATABLE("The account session comes from the AppStore (AppStore.accountSession).")
};

struct LibrarySyncForeign
{
    Q_GADGET
    QML_FOREIGN(LibrarySyncInterface)
    QML_NAMED_ELEMENT(LibrarySync)
    QML_UNCREATABLE("The library sync comes from the AppStore (AppStore.librarySync).")
};

struct UpdateServiceForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateServiceInterface)
    QML_NAMED_ELEMENT(UpdateService)
    QML_UNCREATABLE("The updater comes from the AppStore (AppStore.updates).")
};

struct ChartsServiceForeign
{
    Q_GADGET
    QML_FOREIGN(ChartsServiceInterface)
    QML_NAMED_ELEMENT(ChartsService)
    QML_UNCREATABLE("The charts come from the AppStore (AppStore.charts).")
};

struct FreshDropsForeign
{
    Q_GADGET
    QML_FOREIGN(FreshDropsInterface)
    QML_NAMED_ELEMENT(FreshDrops)
    QML_UNCREATABLE("The fresh drops come from the AppStore (AppStore.freshDrops).")
};

struct LyricsServiceForeign
{
    Q_GADGET
    QML_FOREIGN(LyricsServiceInterface)
    QML_NAMED_ELEMENT(LyricsService)
    QML_UNCREATABLE("The lyrics come from the AppStore (AppStore.lyrics).")
};

struct RecommendationEngineForeign
{
    Q_GADGET
    QML_FOREIGN(RecommendationEngineInterface)
    QML_NAMED_ELEMENT(RecommendationEngine)
    QML_UNCREATABLE("The mix and the Explore feeds come from the AppStore (AppStore.recommendations).")
};

struct QualityModelForeign
{
    Q_GADGET
    QML_FOREIGN(QualityModelInterface)
    QML_NAMED_ELEMENT(QualityModel)
    QML_UNCREATABLE("The performance mode comes from the AppStore (AppStore.quality).")
};

struct AudioOutputsForeign
{
    Q_GADGET
    QML_FOREIGN(AudioOutputsInterface)
    QML_NAMED_ELEMENT(AudioOutputs)
    QML_UNCREATABLE("The sound outputs come from the AppStore (AppStore.audioOutputs).")
};

// The performance modes in QML: Quality.Full, Quality.Balanced, Quality.Lite.
class QualityForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Quality)
    QML_UNCREATABLE("Quality only names the performance modes.")
    QML_EXTENDED_NAMESPACE(Qualities)
};

// The kinds of sound output in QML: AudioOutputKind.Bluetooth, ...
class AudioOutputKindForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AudioOutputKind)
    QML_UNCREATABLE("AudioOutputKind only names kinds of output.")
    QML_EXTENDED_NAMESPACE(AudioOutputKinds)
};
