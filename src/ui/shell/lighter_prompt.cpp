#include "lighter_prompt.h"

#include "app/store/app_store.h"
#include "app/performance/quality_model_interface.h"

LighterPrompt::LighterPrompt(QObject *parent)
    : QObject(parent)
{
}

AppStore *LighterPrompt::store() const
{
    return m_store;
}

void LighterPrompt::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::changed, this, &LighterPrompt::follow);
    follow();
    Q_EMIT storeChanged();
}

void LighterPrompt::setShellShown(bool shown)
{
    if (shown == m_shellShown)
        return;
    m_shellShown = shown;
    Q_EMIT shellShownChanged();
}

void LighterPrompt::follow()
{
    QualityModelInterface *quality = m_store ? m_store->qualityModel() : nullptr;
    if (quality == m_quality)
        return;
    if (m_quality)
        disconnect(m_quality, nullptr, this, nullptr);
    m_quality = quality;
    if (m_quality) {
        connect(m_quality, &QualityModelInterface::changed, this, &LighterPrompt::onQualityChanged);
        onQualityChanged();
    }
}

void LighterPrompt::onQualityChanged()
{
    if (!m_quality || !m_quality->suggestLighter() || m_showing || !m_shellShown)
        return;
    m_showing = true;
    Q_EMIT showingChanged();
    Q_EMIT dialogWanted();
}

bool LighterPrompt::answer(bool yes)
{
    if (m_showing) {
        m_showing = false;
        Q_EMIT showingChanged();
    }
    if (!m_quality)
        return false;
    m_quality->answerLighterPrompt(yes);
    return yes && m_shellShown;
}
