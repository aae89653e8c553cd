/*
 * Lets one card action run at a time. A successful begin() raises the busy flag but nothing here
 * lowers it except BusyScope's destructor, so the caller must hold a scope afterwards.
 */
#include "ui/artist/artist_card_action.h"

ArtistCardAction::ArtistCardAction(QObject *parent)
    : QObject(parent)
{
}

void ArtistCardAction::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
}

void ArtistCardAction::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

bool ArtistCardAction::begin()
{
    if (!m_store || m_busy)
        return false;
    setBusy(true);
    return true;
}

ArtistCardAction::BusyScope::BusyScope(QPointer<ArtistCardAction> action)
    : m_action(std::move(action))
{
}

ArtistCardAction::BusyScope::~BusyScope()
{
    // Null once the action is destroyed.
    if (m_action)
        m_action->setBusy(false);
}
