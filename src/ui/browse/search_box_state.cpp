#include "ui/browse/search_box_state.h"

#include "app/store/app_store.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

const QStringList &SearchBoxState::hintWords()
{
    static const QStringList words{QStringLiteral("songs"),           QStringLiteral("artists"),
                                   QStringLiteral("albums"),          QStringLiteral("a late-night drive"),
                                   QStringLiteral("rainy-day lofi"),  QStringLiteral("something new"),
                                   QStringLiteral("your next obsession")};
    return words;
}

SearchBoxState::SearchBoxState(QObject *parent)
    : QObject(parent)
{
}

SearchBoxState::~SearchBoxState() = default;

void SearchBoxState::componentComplete()
{
    startHints();
}

void SearchBoxState::startHints()
{
    if (m_hintTimer)
        return;
    m_hintTimer = std::make_unique<ClockRepeatingTimer>(KitContext::clockOf(this));
    m_hintTimer->start(HintIntervalMs, [this] { tick(); });
}

void SearchBoxState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::recentSearchesChanged, this, [this] {
            Q_EMIT recentSearchesChanged();
            updatePanel();
        });
    }
    Q_EMIT storeChanged();
    Q_EMIT recentSearchesChanged();
    updatePanel();
}

void SearchBoxState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    updatePanel();
}

void SearchBoxState::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    updatePanel();
}

void SearchBoxState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

QStringList SearchBoxState::recentSearches() const
{
    return m_store ? m_store->recentSearches() : QStringList();
}

void SearchBoxState::updatePanel()
{
    const bool open = m_focused && m_text.isEmpty() && !recentSearches().isEmpty();
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    Q_EMIT panelOpenChanged();
}

bool SearchBoxState::hintMayTurn() const
{
    if (m_focused || !m_text.isEmpty() || !m_shown)
        return false;
    if (const KitContext *kit = KitContext::of(this)) {
        const KitEnvironment &environment = kit->environment();
        // Lite keeps what stands still still, as the fresh-drops strip does.
        if (environment.reduceMotion() || !environment.userActive()
            || environment.quality() == KitEnvironment::Quality::Lite)
            return false;
    }
    return true;
}

void SearchBoxState::tick()
{
    if (!hintMayTurn())
        return;
    m_hintIndex = (m_hintIndex + 1) % int(hintWords().size());
    Q_EMIT hintIndexChanged();
}

void SearchBoxState::submit(const QVariant &text)
{
    if (text.isValid() && !text.isNull())
        setText(text.toString());
    if (m_store)
        m_store->runSearch(m_text, true);
    Q_EMIT submitted();
}

void SearchBoxState::clearRecentSearches()
{
    if (m_store)
        m_store->clearRecentSearches();
}

bool SearchBoxState::escape()
{
    if (m_text.isEmpty())
        return false;
    setText(QString());
    return true;
}
