#pragma once

#include <QObject>

#include <memory>

class AuroraProgram;
class BackgroundTime;
class Clock;
class CoverBackdropCache;
class CoverImageLoader;
class GlassPanelRegistry;
class KitEnvironment;
class KitTracks;
class LocalCoverStore;
class QQmlEngine;

// The kit's shared objects for the views of one QML engine: the environment the app feeds (with
// the animation clock), the song rows' way into the app, the cover loader and caches, the glass
// panels on screen, the background's program and the primary background's time. The kit's QML
// singletons and its image provider hand out these; its C++ items find them through the engine
// that made them. The context owns them all; the engine keeps only its address.
class KitContext : public QObject
{
    Q_OBJECT
public:
    explicit KitContext(QObject *parent = nullptr);
    ~KitContext() override;

    KitEnvironment &environment() const { return *m_environment; }
    KitTracks &tracks() const { return *m_tracks; }
    LocalCoverStore &localCovers() const { return *m_localCovers; }
    CoverImageLoader &coverLoader() const { return *m_coverLoader; }
    CoverBackdropCache &backdrops() const { return *m_backdrops; }
    GlassPanelRegistry &glassPanels() const { return *m_glassPanels; }
    AuroraProgram &auroraProgram() const { return *m_auroraProgram; }
    // The time of the primary background, which goes on where it was when the shell rebuilds it.
    BackgroundTime &primaryBackgroundTime() const { return *m_primaryTime; }

    // Makes this the context of the engine's views, and serves the engine's cover pictures from
    // it; before anything loads into the engine. One engine per context; the context must
    // outlive the views of the engine.
    void attach(QQmlEngine &engine);

    // The engine's context. An engine that was given none gets a fresh one of its own, which goes
    // with the engine (a tool or a test that only shows kit components).
    static KitContext &of(QQmlEngine &engine);
    // The context of the engine that made `object`; null for an object made outside any engine.
    static KitContext *of(const QObject *object);
    // The clock of the kit's timers for `object`: its engine's, or the system clock outside any engine.
    static Clock &clockOf(const QObject *object);

private:
    std::unique_ptr<KitEnvironment> m_environment;
    std::unique_ptr<LocalCoverStore> m_localCovers;
    std::unique_ptr<CoverImageLoader> m_coverLoader;
    std::unique_ptr<CoverBackdropCache> m_backdrops;
    std::unique_ptr<KitTracks> m_tracks;
    std::unique_ptr<GlassPanelRegistry> m_glassPanels;
    std::unique_ptr<AuroraProgram> m_auroraProgram;
    std::unique_ptr<BackgroundTime> m_primaryTime;
};
