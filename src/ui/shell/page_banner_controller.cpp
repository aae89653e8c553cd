#include "page_banner_controller.h"

#include "app/shell/page_banners.h"
#include "app/store/app_store.h"
#include "app/performance/quality_model_interface.h"
#include "ui/kit/paint/page_open_animation_painter.h"

PageBannerController::PageBannerController(QObject *parent)
    : QObject(parent)
{
}

void PageBannerController::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::changed, this, &PageBannerController::readStore);
        if (QualityModelInterface *quality = m_store->qualityModel())
            connect(quality, &QualityModelInterface::changed, this, &PageBannerController::readStore);
        readStore();
    }
    Q_EMIT storeChanged();
}

bool PageBannerController::transitionsOn(const AppStore &store)
{
    const QualityModelInterface *quality = store.qualityModel();
    const bool lite = quality && quality->mode() == Quality::Lite;
    return !store.reduceMotion() && !lite && store.pageTransitions();
}

void PageBannerController::readStore()
{
    if (!m_store)
        return;
    update(NavSnapshot::of(*m_store), m_store->transitionOrigin(), m_store->backColour(), m_store->privateSession(),
           transitionsOn(*m_store));
}

void PageBannerController::update(const NavSnapshot &snapshot, const std::optional<QPointF> &origin,
                                  const std::optional<QColor> &backColour, bool privateSession, bool transitionsOn)
{
    checkPrivateSession(privateSession, transitionsOn);
    checkPage(snapshot, origin, backColour, transitionsOn);
}

void PageBannerController::checkPrivateSession(bool privateSession, bool transitionsOn)
{
    if (!m_lastPrivate) {
        m_lastPrivate = privateSession;
        setPrivateLook(privateSession);
        return;
    }
    if (*m_lastPrivate == privateSession)
        return;
    m_lastPrivate = privateSession;
    if (transitionsOn && !m_running) {
        m_privateSwitchPending = true;
        startBanner(PageBanners::privateSession(privateSession), std::nullopt);
        return;
    }
    // Over a running page banner (or without motion) the look changes at once.
    m_privateSwitchPending = false;
    setPrivateLook(privateSession);
}

void PageBannerController::checkPage(const NavSnapshot &snapshot, const std::optional<QPointF> &origin,
                                     const std::optional<QColor> &backColour, bool transitionsOn)
{
    const QString key = routeKey(snapshot);
    if (!m_shown) {
        m_lastRouteKey = key;
        setShown(snapshot);
        return;
    }
    if (key == m_lastRouteKey)
        return;
    m_lastRouteKey = key;
    if (snapshot.top) {
        if (const auto *artist = std::get_if<ArtistNavEntry>(&*snapshot.top))
            Q_EMIT artistOnTop(artist->id, artist->source, artist->name);
    }
    const std::optional<PageOpenScene> scene = PageBanners::forNavigation(snapshot, backColour, transitionsOn);
    if (!scene) {
        // A running banner finishes over the new page.
        m_pending.reset();
        setShown(snapshot);
        return;
    }
    m_pending = snapshot;
    startBanner(*scene, origin);
}

void PageBannerController::startBanner(const PageOpenScene &scene, const std::optional<QPointF> &origin)
{
    m_banner = scene;
    m_bannerOrigin = origin;
    m_durationMs = scene.durationMs;
    m_running = true;
    m_progress = 0;
    Q_EMIT bannerChanged();
    Q_EMIT progressChanged();
    Q_EMIT bannerStarted();
}

void PageBannerController::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    if (!m_running)
        return;
    const double threshold = m_banner ? m_banner->coverEnd : 0.5;
    if (m_pending && progress >= threshold) {
        const NavSnapshot pending = *m_pending;
        m_pending.reset();
        setShown(pending);
    }
    if (m_privateSwitchPending && progress >= threshold) {
        m_privateSwitchPending = false;
        setPrivateLook(m_lastPrivate.value_or(false));
    }
    if (progress >= 1) {
        m_running = false;
        Q_EMIT bannerChanged();
    }
}

void PageBannerController::setShown(const NavSnapshot &snapshot)
{
    m_shown = snapshot;
    Q_EMIT shownChanged();
}

void PageBannerController::setPrivateLook(bool on)
{
    if (m_privateLook == on)
        return;
    m_privateLook = on;
    Q_EMIT privateLookChanged();
}

QString PageBannerController::shownEntryKey() const
{
    if (!m_shown || !m_shown->top)
        return QStringLiteral("none");
    return navEntryKey(*m_shown->top);
}

NavEntryRecord PageBannerController::shownEntry() const
{
    return m_shown && m_shown->top ? NavEntryRecord(*m_shown->top) : NavEntryRecord();
}

QVariantMap PageBannerController::bannerMap() const
{
    return m_banner ? PageOpenAnimationPainter::toMap(*m_banner) : QVariantMap();
}

QVariant PageBannerController::bannerOriginValue() const
{
    return m_bannerOrigin ? QVariant(*m_bannerOrigin) : QVariant();
}

AppStore *PageBannerController::store() const
{
    return m_store;
}
