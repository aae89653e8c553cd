/*
 * Builds one engine's shared kit objects and takes them down in reverse. attach() puts the context
 * on the engine together with a picture provider, and the of() lookups find it again from the
 * engine or from an object the engine made.
 */
#include "ui/kit/env/kit_context.h"

#include "core/time/clock.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/aurora/background_time.h"
#include "ui/kit/covers/cover_backdrop_cache.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/covers/local_cover_store.h"
#include "ui/kit/env/engine_scoped.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"
#include "ui/kit/tracks/kit_tracks.h"

#include <QQmlEngine>

namespace {
constexpr const char *Kind = "tallowenKitContext";
}

// Members are initialised in the order they are declared, so each must be declared after those it
// is built from: the loader after the environment and the local covers, the backdrops after the
// loader.
KitContext::KitContext(QObject *parent)
    : QObject(parent)
    , m_environment(new KitEnvironment)
    , m_localCovers(std::make_unique<LocalCoverStore>())
    , m_coverLoader(std::make_unique<CoverImageLoader>(*m_environment, *m_localCovers))
    , m_backdrops(std::make_unique<CoverBackdropCache>(*m_coverLoader))
    , m_tracks(std::make_unique<KitTracks>(*m_environment))
    , m_glassPanels(std::make_unique<GlassPanelRegistry>())
    , m_auroraProgram(new AuroraProgram)
    , m_primaryTime(std::make_unique<BackgroundTime>())
{
}

// In the reverse order: the loader's waiting requests end while the caches still exist.
KitContext::~KitContext()
{
    m_primaryTime.reset();
    m_auroraProgram.reset();
    m_glassPanels.reset();
    m_tracks.reset();
    m_backdrops.reset();
    m_coverLoader.reset();
    m_localCovers.reset();
    m_environment.reset();
}

void KitContext::attach(QQmlEngine &engine)
{
    EngineScoped::attach(engine, Kind, this);
    // Replaces any provider under the same id; the engine deletes the one it held.
    const QString id = QString::fromLatin1(CoverImageProvider::ProviderId);
    engine.removeImageProvider(id);
    // The engine takes ownership of the provider, but the loader and the backdrop cache passed to
    // it still belong to this context.
    engine.addImageProvider(id, new CoverImageProvider(*m_coverLoader, *m_backdrops));
}

KitContext &KitContext::of(QQmlEngine &engine)
{
    // A context made here goes through attach() too, so its engine also gets the picture provider.
    return EngineScoped::findOrMake<KitContext>(engine, Kind);
}

KitContext *KitContext::of(const QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    // This lookup can create the engine's context as well.
    return engine ? &of(*engine) : nullptr;
}

Clock &KitContext::clockOf(const QObject *object)
{
    KitContext *context = of(object);
    return context ? context->environment().clock() : Clock::system();
}
