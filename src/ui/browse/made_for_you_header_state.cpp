/*
 * Derives the header's text and flags from the engine at each read and keeps only the pointer to
 * it. The engine's changed signal is passed on as this object's own, so QML reads the properties
 * again.
 */
#include "ui/browse/made_for_you_header_state.h"

#include "services/recommendations/recommendation_engine_interface.h"

void MadeForYouHeaderState::setEngine(RecommendationEngineInterface *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (m_engine)
        connect(m_engine, &RecommendationEngineInterface::changed, this, &MadeForYouHeaderState::changed);
    Q_EMIT changed();
}

QString MadeForYouHeaderState::becauseText(const QStringList &names)
{
    const qsizetype n = names.size();
    if (n == 0)
        return QString();
    const QString lead = QStringLiteral("Because you listen to ");
    if (n == 1)
        return lead + names.first();
    // Up to four names are written out: "A, B, C and D". From five on, three are named and the
    // rest counted, so "1 more" cannot occur.
    const QString last = n < 5 ? names.last() : QString::number(n - 3) + QStringLiteral(" more");
    return lead + names.mid(0, qMin<qsizetype>(n - 1, 3)).join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString MadeForYouHeaderState::line() const
{
    if (!m_engine)
        return QString();
    // A failure hides the names, even if the engine still has some.
    if (m_engine->failed())
        return QStringLiteral("Couldn\u2019t find new songs right now. Check your connection and try again.");
    return becauseText(m_engine->basedOn());
}

bool MadeForYouHeaderState::showNewMix() const
{
    // Loading counts too, so the button stays while the mix is still empty.
    return m_engine && (!m_engine->mix().isEmpty() || m_engine->loading());
}

bool MadeForYouHeaderState::busy() const
{
    return m_engine && m_engine->loading();
}

bool MadeForYouHeaderState::showHint() const
{
    return m_engine && m_engine->mix().isEmpty() && !m_engine->loading() && m_engine->topArtists().isEmpty();
}
