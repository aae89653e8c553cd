#include "ui/kit/aurora/ambient_background_state.h"

#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/aurora/aurora_uniforms.h"
#include "ui/kit/aurora/background_time.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"
#include "ui/kit/theme/app_theme.h"

#include <cmath>

namespace {

QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

AmbientBackgroundState::AmbientBackgroundState(QObject *parent)
    : QObject(parent)
    , m_ownTime(std::make_unique<BackgroundTime>())
{
    attachTime();
    recompute();
}

AmbientBackgroundState::AmbientBackgroundState(KitContext &kit, QObject *parent)
    : AmbientBackgroundState(parent)
{
    useKit(&kit);
}

void AmbientBackgroundState::classBegin()
{
    if (!m_kit)
        useKit(KitContext::of(this));
}

void AmbientBackgroundState::useKit(KitContext *kit)
{
    if (!kit)
        return;
    m_kit = kit;
    KitEnvironment &environment = kit->environment();
    connect(&environment, &KitEnvironment::userActiveChanged, this, &AmbientBackgroundState::evaluateRunning);
    connect(&kit->auroraProgram(), &AuroraProgram::loadedChanged, this, &AmbientBackgroundState::evaluateRunning);
    // The clock may be swapped (tests): a running background moves to the new one.
    connect(&environment, &KitEnvironment::animationClockChanged, this, [this] {
        if (m_registeredOn) {
            m_registeredOn->removeListener(this);
            m_registeredOn = nullptr;
        }
        evaluateRunning();
    });
    connect(&kit->glassPanels(), &GlassPanelRegistry::revisionChanged, this, [this] {
        if (m_primary)
            recompute();
    });
    attachTime();
    evaluateRunning();
    recompute();
}

AmbientBackgroundState::~AmbientBackgroundState()
{
    if (m_registeredOn)
        m_registeredOn->removeListener(this);
}

template<typename T>
void AmbientBackgroundState::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
    evaluateRunning();
    recompute();
}

void AmbientBackgroundState::setTheme(AppTheme *theme) { setInput(m_theme, theme); }
void AmbientBackgroundState::setAnimate(bool animate) { setInput(m_animate, animate); }
void AmbientBackgroundState::setIntensity(double intensity) { setInput(m_intensity, intensity); }
void AmbientBackgroundState::setWidth(double width) { setInput(m_width, width); }
void AmbientBackgroundState::setHeight(double height) { setInput(m_height, height); }
void AmbientBackgroundState::setDevicePixelRatio(double ratio) { setInput(m_devicePixelRatio, ratio); }

void AmbientBackgroundState::setPrimary(bool primary)
{
    if (primary == m_primary)
        return;
    m_primary = primary;
    attachTime();
    Q_EMIT inputsChanged();
    evaluateRunning();
    recompute();
}

double AmbientBackgroundState::time() const
{
    return m_timeSource->value();
}

void AmbientBackgroundState::attachTime()
{
    BackgroundTime *source = m_primary && m_kit ? &m_kit->primaryBackgroundTime() : m_ownTime.get();
    if (source == m_timeSource)
        return;
    disconnect(m_timeConnection);
    m_timeSource = source;
    m_timeConnection = connect(source, &BackgroundTime::changed, this, [this] {
        Q_EMIT timeChanged();
        recompute();
    });
    Q_EMIT timeChanged();
}

void AmbientBackgroundState::evaluateRunning()
{
    const bool wanted = m_animate && m_kit && m_kit->environment().userActive() && m_kit->auroraProgram().isLoaded();
    if (wanted == isRunning())
        return;
    if (wanted) {
        m_registeredOn = m_kit->environment().animationClock();
        m_registeredOn->addListener(this);
    } else {
        m_registeredOn->removeListener(this);
        m_registeredOn = nullptr;
    }
    Q_EMIT runningChanged();
    // The still picture is keyed only while the background stands still.
    recompute();
}

void AmbientBackgroundState::animationTick(double dtSeconds)
{
    m_timeSource->advance(dtSeconds);
}

void AmbientBackgroundState::recompute()
{
    const QList<GlassRect> glass = m_primary && m_kit ? m_kit->glassPanels().panels() : QList<GlassRect>();
    QVariantList vectors;
    if (m_theme) {
        const AuroraUniforms::Values values = AuroraUniforms::compute(*m_theme, QSizeF(m_width, m_height), time(),
                                                                      m_intensity, glass);
        for (const QVector4D &vector : AuroraUniforms::packed(values))
            vectors << QVariant::fromValue(vector);
    } else {
        for (int i = 0; i < AuroraUniforms::VectorCount; ++i)
            vectors << QVariant::fromValue(QVector4D());
    }
    QString glassText;
    const qsizetype passed = std::min<qsizetype>(glass.size(), AuroraUniforms::MaxGlassPanels);
    for (qsizetype i = 0; i < passed; ++i) {
        const GlassRect &panel = glass.at(i);
        glassText += QStringLiteral("[%1,%2,%3,%4,%5]")
                         .arg(exact(panel.rect.left()), exact(panel.rect.top()), exact(panel.rect.right()),
                              exact(panel.rect.bottom()), exact(panel.radius));
    }
    if (vectors == m_vectors && glassText == m_glassText)
        return;
    m_vectors = vectors;
    m_glassText = glassText;
    Q_EMIT vectorsChanged();
}

QString AmbientBackgroundState::stillKey() const
{
    if (m_animate || !m_theme || !(m_width > 0) || !(m_height > 0))
        return {};
    return m_theme->id() + QLatin1Char('|') + exact(m_intensity) + QLatin1Char('|') + exact(m_width) + QLatin1Char('x')
        + exact(m_height) + QLatin1Char('|') + exact(m_devicePixelRatio) + QLatin1Char('|') + exact(time())
        + QLatin1Char('|') + m_glassText;
}
