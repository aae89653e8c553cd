#pragma once

#include "app/shell/nav_snapshot.h"
#include "app/shell/page_open_scene.h"
#include "app/store/app_navigation.h"
#include "core/records/nav_entry_record.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// Turns the store's navigation into what the page area shows. A navigation with a banner keeps
// the old page on screen until the banner covers the window, then shows the new one; without a
// banner the new page shows at once. The private-session look changes under its own banner the
// same way. The banner's progress comes from the view's animation, which restarts on
// bannerStarted() and writes `progress` on every tick.
class PageBannerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(AppNav::AppPage shownPage READ shownPage NOTIFY shownChanged)
    Q_PROPERTY(AppNav::NavKind shownKind READ shownKind NOTIFY shownChanged)
    // The identity of the artist or release page shown on top, "none" with an empty stack.
    Q_PROPERTY(QString shownEntryKey READ shownEntryKey NOTIFY shownChanged)
    // The artist or release page shown on top; an empty entry (no key) for none.
    Q_PROPERTY(NavEntryRecord shownEntry READ shownEntry NOTIFY shownChanged)

    Q_PROPERTY(bool running READ running NOTIFY bannerChanged)
    Q_PROPERTY(QVariantMap banner READ bannerMap NOTIFY bannerChanged)
    Q_PROPERTY(QVariant bannerOrigin READ bannerOriginValue NOTIFY bannerChanged)
    Q_PROPERTY(int bannerDuration READ bannerDuration NOTIFY bannerChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool privateLook READ privateLook NOTIFY privateLookChanged)

public:
    explicit PageBannerController(QObject *parent = nullptr);

    AppStore *store() const;
    // Follows the store's notifications from now on, starting with its current state.
    void setStore(AppStore *store);

    // The shell's two checks for one build: the private session first, then the page.
    void update(const NavSnapshot &snapshot, const std::optional<QPointF> &origin,
                const std::optional<QColor> &backColour, bool privateSession, bool transitionsOn);
    // Banners play only with motion, page transitions and a mode above lite.
    static bool transitionsOn(const AppStore &store);

    const std::optional<NavSnapshot> &shownSnapshot() const { return m_shown; }
    AppPage shownPage() const { return m_shown ? m_shown->page : AppPage::Explore; }
    NavKind shownKind() const { return m_shown ? m_shown->kind : NavKind::Page; }
    QString shownEntryKey() const;
    NavEntryRecord shownEntry() const;

    bool running() const { return m_running; }
    const std::optional<PageOpenScene> &banner() const { return m_banner; }
    QVariantMap bannerMap() const;
    std::optional<QPointF> bannerOrigin() const { return m_bannerOrigin; }
    QVariant bannerOriginValue() const;
    int bannerDuration() const { return m_durationMs; }
    double progress() const { return m_progress; }
    // The banner's animation tick; at 1 the run has ended and the banner layer goes.
    void setProgress(double progress);
    bool privateLook() const { return m_privateLook; }

Q_SIGNALS:
    void storeChanged();
    void shownChanged();
    void bannerChanged();
    void progressChanged();
    void privateLookChanged();
    // The view restarts its animation from 0 over bannerDuration.
    void bannerStarted();
    // An artist page came on top: its data can start loading under the banner.
    void artistOnTop(const QString &id, const QString &source, const QString &name);

private:
    void readStore();
    void checkPrivateSession(bool privateSession, bool transitionsOn);
    void checkPage(const NavSnapshot &snapshot, const std::optional<QPointF> &origin,
                   const std::optional<QColor> &backColour, bool transitionsOn);
    void startBanner(const PageOpenScene &scene, const std::optional<QPointF> &origin);
    void setShown(const NavSnapshot &snapshot);
    void setPrivateLook(bool on);

    QPointer<AppStore> m_store;
    std::optional<NavSnapshot> m_shown;
    std::optional<NavSnapshot> m_pending;
    QString m_lastRouteKey;
    std::optional<PageOpenScene> m_banner;
    std::optional<QPointF> m_bannerOrigin;
    int m_durationMs = 1000;
    double m_progress = 0;
    bool m_running = false;
    std::optional<bool> m_lastPrivate;
    bool m_privateLook = false;
    bool m_privateSwitchPending = false;
};
