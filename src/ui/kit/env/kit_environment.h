#pragma once

#include "core/time/clock.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AnimationClock;
class AppTheme;
Q_MOC_INCLUDE("ui/kit/motion/animation_clock.h")
Q_MOC_INCLUDE("ui/kit/theme/app_theme.h")

// Everything the kit needs from the rest of the app, in one place: the app's state feeds these
// properties, and listens to the requests the kit's components make. The kit reads nothing else,
// so the gallery and the screen tests can drive it alone. One lives in each engine's KitContext.
class KitEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeChanged)
    Q_PROPERTY(bool privateSession READ privateSession WRITE setPrivateSession NOTIFY themeChanged)
    Q_PROPERTY(AppTheme *theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(Quality quality READ quality WRITE setQuality NOTIFY qualityChanged)
    Q_PROPERTY(bool spotifyConnected READ spotifyConnected WRITE setSpotifyConnected NOTIFY spotifyConnectedChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userChanged)
    Q_PROPERTY(QUrl profilePicture READ profilePicture WRITE setProfilePicture NOTIFY userChanged)
    Q_PROPERTY(bool userActive READ userActive WRITE setUserActive NOTIFY userActiveChanged)
    Q_PROPERTY(QQuickItem *primaryBackground READ primaryBackground WRITE setPrimaryBackground NOTIFY primaryBackgroundChanged)
    Q_PROPERTY(AnimationClock *animationClock READ animationClock NOTIFY animationClockChanged)

public:
    // The performance mode's values, in the app's order.
    enum class Quality { Full, Balanced, Lite };
    Q_ENUM(Quality)

    ~KitEnvironment() override;

    // The environment of the engine's KitContext.
    static KitEnvironment *create(QQmlEngine *engine, QJSEngine *);

    QString themeId() const { return m_themeId; }
    void setThemeId(const QString &id);
    bool privateSession() const { return m_privateSession; }
    void setPrivateSession(bool on);
    // The page-background theme to draw: the private-session look while one is on.
    AppTheme *theme() const;

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    Quality quality() const { return m_quality; }
    void setQuality(Quality quality);
    bool spotifyConnected() const { return m_spotifyConnected; }
    void setSpotifyConnected(bool connected);
    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QUrl profilePicture() const { return m_profilePicture; }
    void setProfilePicture(const QUrl &picture);
    // The app is in front and the user did something lately; decorative motion rests otherwise.
    bool userActive() const { return m_userActive; }
    void setUserActive(bool active);
    QQuickItem *primaryBackground() const { return m_primaryBackground; }
    void setPrimaryBackground(QQuickItem *item);

    // Timers of the kit's components and the animation clock run on this clock; tests swap in a
    // manual one. The clock must outlive its use here.
    Clock &clock() const { return *m_clock; }
    void setClock(Clock &clock);
    AnimationClock *animationClock() const { return m_animationClock.get(); }

    // The kit's components ask for a page through these; the app's state carries them out.
    Q_INVOKABLE void openArtist(const QString &artistId, const QColor &colour, const QVariant &origin,
                                const QString &name, const QString &source);

    // The app calls this whenever its store notifies; views that show the store's state in a
    // place of their own (the card dialogs) build themselves again.
    Q_INVOKABLE void notifyStoreChanged() { Q_EMIT storeChanged(); }

Q_SIGNALS:
    void themeChanged();
    void reduceMotionChanged();
    void qualityChanged();
    void spotifyConnectedChanged();
    void userChanged();
    void userActiveChanged();
    void primaryBackgroundChanged();
    void animationClockChanged();
    void storeChanged();
    void artistRequested(const QString &artistId, const QColor &colour, const QVariant &origin,
                         const QString &name, const QString &source);

private:
    // Private, so QML takes the singleton from create(): Qt prefers a public default constructor
    // to the factory. Only the context makes one.
    friend class KitContext;
    KitEnvironment();

    QString m_themeId;
    bool m_privateSession = false;
    bool m_reduceMotion = false;
    Quality m_quality = Quality::Full;
    bool m_spotifyConnected = false;
    QString m_userName;
    QUrl m_profilePicture;
    bool m_userActive = true;
    QPointer<QQuickItem> m_primaryBackground;
    Clock *m_clock;
    std::unique_ptr<AnimationClock> m_animationClock;
};
