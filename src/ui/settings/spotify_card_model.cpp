#include "spotify_card_model.h"

#include "core/net/open_in_browser.h"
#include "ui/kit/env/ui_task_guard.h"

SpotifyCardModel::SpotifyCardModel(QObject *parent)
    : QObject(parent)
{
}

void SpotifyCardModel::setAccount(SpotifyAccountInterface *account)
{
    if (account == m_account)
        return;
    if (m_account)
        disconnect(m_account, nullptr, this, nullptr);
    m_account = account;
    if (m_account)
        connect(m_account, &SpotifyAccountInterface::changed, this, &SpotifyCardModel::changed);
    Q_EMIT changed();
}

SpotifyCardModel::View SpotifyCardModel::view() const
{
    if (!m_account)
        return View::Connect;
    switch (m_account->status()) {
    case SpotifyStatus::connected:
        return View::Connected;
    case SpotifyStatus::waiting:
        return View::Waiting;
    case SpotifyStatus::disconnected:
    case SpotifyStatus::error:
        break;
    }
    return View::Connect;
}

QString SpotifyCardModel::profileName() const
{
    const std::optional<SpotifyProfile> profile = m_account ? m_account->profile() : std::nullopt;
    return profile ? profile->displayName.trimmed() : QString();
}

QString SpotifyCardModel::title() const
{
    switch (view()) {
    case View::Connected: {
        // A profile without a name reads as the link alone.
        const QString name = profileName();
        return name.isEmpty() ? QStringLiteral("Spotify connected") : QStringLiteral("Connected as ") + name;
    }
    case View::Waiting:
        return QStringLiteral("Finish logging in in your browser");
    case View::Connect:
        break;
    }
    return QStringLiteral("Connect your Spotify account");
}

QString SpotifyCardModel::subtitle() const
{
    switch (view()) {
    case View::Connected: {
        if (!m_account->message().isEmpty())
            return m_account->message();
        const std::optional<SpotifyProfile> profile = m_account->profile();
        if (!profile)
            return QStringLiteral("Loading your account…");
        return profile->isPremium ? QStringLiteral("Spotify Premium") : QStringLiteral("Spotify Free");
    }
    case View::Waiting:
        return QStringLiteral("A sign-in page opened in your browser. Log in and press Agree; Tallowen connects by itself.");
    case View::Connect:
        break;
    }
    return QStringLiteral("Click Connect, log in on Spotify’s website and come back. No keys or setup needed.");
}

bool SpotifyCardModel::subtitleIsError() const
{
    return view() == View::Connected && !m_account->message().isEmpty();
}

QString SpotifyCardModel::errorText() const
{
    return view() == View::Connect && m_account ? m_account->message() : QString();
}

QString SpotifyCardModel::connectLabel() const
{
    return m_account && m_account->status() == SpotifyStatus::error ? QStringLiteral("Try again")
                                                                   : QStringLiteral("Connect Spotify");
}

bool SpotifyCardModel::canOpenPageAgain() const
{
    return view() == View::Waiting && !m_account->authorizeAddress().isEmpty();
}

QString SpotifyCardModel::avatarAddress() const
{
    if (view() != View::Connected)
        return QString();
    const std::optional<SpotifyProfile> profile = m_account->profile();
    return profile ? profile->avatarAddress() : QString();
}

void SpotifyCardModel::connectAccount()
{
    if (m_account && view() == View::Connect)
        UiTaskGuard::start(m_account->connect(), QStringLiteral("Linking Spotify"));
}

void SpotifyCardModel::openPageAgain()
{
    if (!canOpenPageAgain())
        return;
    try {
        openInBrowser(m_account->authorizeAddress());
    } catch (const std::exception &) {
        // Nothing is reported: the page can be opened again, or the sign-in cancelled.
    }
}

void SpotifyCardModel::cancelSignIn()
{
    if (m_account)
        m_account->cancelSignIn();
}

void SpotifyCardModel::disconnectAccount()
{
    if (m_account)
        m_account->disconnect();
}
