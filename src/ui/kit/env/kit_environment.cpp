/*
 * Holds the state the app feeds to the kit and announces each change by signal. The setters ignore
 * an equal value and store a new one before they emit, so handlers read the new state and a
 * binding that writes the same value back ends there. Swapping the clock also rebuilds the
 * animation clock that runs on it.
 */
#include "ui/kit/env/kit_environment.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/motion/animation_clock.h"
#include "ui/kit/theme/app_theme.h"

#include <QQmlEngine>

namespace {
const QString DefaultThemeId = QStringLiteral("daybreak");
}

// m_clock must stay declared before m_animationClock, whose initialiser reads it.
KitEnvironment::KitEnvironment()
    : m_themeId(DefaultThemeId)
    , m_clock(&Clock::system())
    , m_animationClock(std::make_unique<AnimationClock>(*m_clock))
{
}

// Defined here because the unique_ptr can only delete AnimationClock where its type is complete.
KitEnvironment::~KitEnvironment() = default;

KitEnvironment *KitEnvironment::create(QQmlEngine *engine, QJSEngine *)
{
    KitEnvironment *environment = &KitContext::of(*engine).environment();
    // The context's unique_ptr owns the environment; without this the QML engine could take the
    // singleton as its own and delete it too.
    QQmlEngine::setObjectOwnership(environment, QQmlEngine::CppOwnership);
    return environment;
}

void KitEnvironment::setThemeId(const QString &id)
{
    if (id == m_themeId)
        return;
    // Stored during a private session too, when theme() goes on giving the private look.
    m_themeId = id;
    Q_EMIT themeChanged();
}

void KitEnvironment::setPrivateSession(bool on)
{
    if (on == m_privateSession)
        return;
    // The theme id is left alone, so ending the session brings the chosen theme back.
    m_privateSession = on;
    Q_EMIT themeChanged();
}

AppTheme *KitEnvironment::theme() const
{
    // The records are immutable; QML reads them through non-const pointers.
    return const_cast<AppTheme *>(m_privateSession ? privateSessionTheme() : themeById(m_themeId));
}

void KitEnvironment::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    Q_EMIT reduceMotionChanged();
}

void KitEnvironment::setQuality(Quality quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    Q_EMIT qualityChanged();
}

void KitEnvironment::setSpotifyConnected(bool connected)
{
    if (connected == m_spotifyConnected)
        return;
    m_spotifyConnected = connected;
    Q_EMIT spotifyConnectedChanged();
}

void KitEnvironment::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userChanged();
}

void KitEnvironment::setProfilePicture(const QUrl &picture)
{
    if (picture == m_profilePicture)
        return;
    m_profilePicture = picture;
    Q_EMIT userChanged();
}

void KitEnvironment::setUserActive(bool active)
{
    if (active == m_userActive)
        return;
    m_userActive = active;
    Q_EMIT userActiveChanged();
}

void KitEnvironment::setPrimaryBackground(QQuickItem *item)
{
    if (item == m_primaryBackground)
        return;
    // The pointer is guarded: it reads as null once the item is destroyed, and setting null after
    // that counts as no change.
    m_primaryBackground = item;
    Q_EMIT primaryBackgroundChanged();
}

void KitEnvironment::setClock(Clock &clock)
{
    if (&clock == m_clock)
        return;
    m_clock = &clock;
    // Loops move themselves to the new clock on the signal, so the old one goes only after it.
    std::unique_ptr<AnimationClock> old = std::move(m_animationClock);
    m_animationClock = std::make_unique<AnimationClock>(clock);
    // Handlers already get the new pair from clock() and animationClock(), while the old animation
    // clock lives until this function returns.
    Q_EMIT animationClockChanged();
}

void KitEnvironment::openArtist(const QString &artistId, const QColor &colour, const QVariant &origin,
                                const QString &name, const QString &source)
{
    if (artistId.isEmpty())
        return;
    Q_EMIT artistRequested(artistId, colour, origin, name, source);
}
