#pragma once

#include "ui/kit/motion/animation_clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppTheme;
class BackgroundTime;
class KitContext;
Q_MOC_INCLUDE("ui/kit/theme/app_theme.h")

// What an AmbientBackground draws and whether it moves. It runs while it may animate, the user is
// active and the aurora program is loaded; running, it steps its time on the kit's animation clock.
// The primary background takes the first four glass panels and keeps the kit's primary time.
// Without a kit (made outside an engine and given none) it never runs and sees no glass.
class AmbientBackgroundState : public QObject, public QQmlParserStatus, public AnimationClock::Listener
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppTheme *theme READ theme WRITE setTheme NOTIFY inputsChanged)
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY inputsChanged)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY inputsChanged)
    Q_PROPERTY(bool primary READ primary WRITE setPrimary NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY inputsChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY inputsChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(QVariantList vectors READ vectors NOTIFY vectorsChanged)
    Q_PROPERTY(QString stillKey READ stillKey NOTIFY vectorsChanged)

public:
    // On the kit of the engine that makes it.
    explicit AmbientBackgroundState(QObject *parent = nullptr);
    explicit AmbientBackgroundState(KitContext &kit, QObject *parent = nullptr);
    ~AmbientBackgroundState() override;

    void classBegin() override;
    void componentComplete() override {}

    AppTheme *theme() const { return m_theme; }
    void setTheme(AppTheme *theme);
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    double intensity() const { return m_intensity; }
    void setIntensity(double intensity);
    bool primary() const { return m_primary; }
    void setPrimary(bool primary);
    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    double devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(double ratio);

    bool isRunning() const { return m_registeredOn != nullptr; }
    double time() const;
    // The program's inputs as the 19 vectors p0..p18.
    QVariantList vectors() const { return m_vectors; }
    // The key of the still picture in the cache; empty while the background moves or has no size.
    QString stillKey() const;

    void animationTick(double dtSeconds) override;

Q_SIGNALS:
    void inputsChanged();
    void runningChanged();
    void timeChanged();
    void vectorsChanged();

private:
    template<typename T>
    void setInput(T &field, const T &value);
    void useKit(KitContext *kit);
    void evaluateRunning();
    void attachTime();
    void recompute();

    AppTheme *m_theme = nullptr;
    bool m_animate = false;
    double m_intensity = 1.0;
    bool m_primary = false;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_devicePixelRatio = 1.0;

    QPointer<KitContext> m_kit;
    std::unique_ptr<BackgroundTime> m_ownTime;
    BackgroundTime *m_timeSource = nullptr;
    QMetaObject::Connection m_timeConnection;
    QPointer<AnimationClock> m_registeredOn;
    QVariantList m_vectors;
    QString m_glassText;
};
