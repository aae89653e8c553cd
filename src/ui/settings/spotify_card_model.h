#pragma once

#include "spotify/auth/spotify_account_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Spotify card of the Settings page: which of its three views shows for the account's state
// (linked, waiting for the browser, or not linked with the way to link), and the texts and
// actions of each. Every state is the account's; the card only follows it.
class SpotifyCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpotifyAccountInterface *account READ account WRITE setAccount NOTIFY changed)

    Q_PROPERTY(View view READ view NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The grey line under the title; in the linked view the account's message instead, in red.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool subtitleIsError READ subtitleIsError NOTIFY changed)
    // The link view's red line below the subtitle: the account's message, or "".
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString connectLabel READ connectLabel NOTIFY changed)
    Q_PROPERTY(bool canOpenPageAgain READ canOpenPageAgain NOTIFY changed)
    // The profile picture's address in the linked view; "" for the person icon.
    Q_PROPERTY(QString avatarAddress READ avatarAddress NOTIFY changed)

public:
    enum class View { Connect, Waiting, Connected };
    Q_ENUM(View)

    explicit SpotifyCardModel(QObject *parent = nullptr);

    SpotifyAccountInterface *account() const { return m_account; }
    void setAccount(SpotifyAccountInterface *account);

    View view() const;
    QString title() const;
    QString subtitle() const;
    bool subtitleIsError() const;
    QString errorText() const;
    QString connectLabel() const;
    bool canOpenPageAgain() const;
    QString avatarAddress() const;

    // The card starts these and follows the account's state; it waits for none of them.
    Q_INVOKABLE void connectAccount();
    Q_INVOKABLE void openPageAgain();
    Q_INVOKABLE void cancelSignIn();
    Q_INVOKABLE void disconnectAccount();

Q_SIGNALS:
    void changed();

private:
    QString profileName() const;

    QPointer<SpotifyAccountInterface> m_account;
};
