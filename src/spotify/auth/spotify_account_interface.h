#pragma once

#include "core/notify/property_change_relay.h"
#include "spotify/auth/spotify_profile.h"
#include "spotify/auth/spotify_status.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The Spotify link as the Settings card, the onboarding, the permission prompt and the song menus
// use it: its state, the signed-in user, the last sentence about the link, the granted permissions,
// and the sign-in itself. `changed` follows every change; each property also has its own signal.
// The SpotifyAccount implements it.
class SpotifyAccountInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ linkStatus NOTIFY statusChanged)
    // Connected, or waiting for a new sign-in while an earlier link is held.
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    // "" when there is none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY hasProfileChanged)
    // Empty fields until the profile has been read.
    Q_PROPERTY(SpotifyProfile profile READ profileOrEmpty NOTIFY profileChanged)
    // The sign-in page while a sign-in waits, to open it again; else "".
    Q_PROPERTY(QString authorizeAddress READ authorizeAddress NOTIFY authorizeAddressChanged)
    // A waiting re-sign-in may still hold the earlier link's tokens.
    Q_PROPERTY(bool holdsTokens READ holdsTokens NOTIFY holdsTokensChanged)
    Q_PROPERTY(bool canEditPlaylists READ canEditPlaylists NOTIFY canEditPlaylistsChanged)
    Q_PROPERTY(bool canEditLibrary READ canEditLibrary NOTIFY canEditLibraryChanged)
    Q_PROPERTY(bool canUploadCovers READ canUploadCovers NOTIFY canUploadCoversChanged)

public:
    // SpotifyStatus under the names QML can use (QML enum keys start with a capital):
    // `AppStore.spotifyAccount.status === SpotifyAccount.Waiting`.
    enum class Status { Connected, Disconnected, Error, Waiting };
    Q_ENUM(Status)
    static_assert(int(Status::Connected) == int(SpotifyStatus::connected) && int(Status::Disconnected) == int(SpotifyStatus::disconnected)
                  && int(Status::Error) == int(SpotifyStatus::error) && int(Status::Waiting) == int(SpotifyStatus::waiting));

    using QObject::QObject;

    virtual SpotifyStatus status() const = 0;
    Status linkStatus() const { return Status(int(status())); }
    virtual bool isConnected() const = 0;
    virtual QString message() const = 0;
    // None until the profile has been read.
    virtual std::optional<SpotifyProfile> profile() const = 0;
    bool hasProfile() const { return profile().has_value(); }
    SpotifyProfile profileOrEmpty() const { return profile().value_or(SpotifyProfile()); }
    virtual QString authorizeAddress() const = 0;
    virtual bool holdsTokens() const = 0;

    // Either playlist-modify scope.
    virtual bool canEditPlaylists() const = 0;
    virtual bool canEditLibrary() const = 0;
    virtual bool canUploadCovers() const = 0;
    // The scope a write needs: cover uploads over library edits over playlist edits.
    Q_INVOKABLE virtual bool hasWriteScope(bool needsLibraryEdits, bool needsCoverUploads) const = 0;

    // One browser sign-in; reports every failure through status and message. Screens start it
    // and follow the properties rather than waiting for it.
    virtual QCoro::Task<void> connect() = 0;
    // A waiting sign-in ends as cancelled; otherwise nothing.
    Q_INVOKABLE virtual void cancelSignIn() = 0;
    // Forgets the link and deletes the token file.
    Q_INVOKABLE virtual void disconnect() = 0;

Q_SIGNALS:
    void changed();
    void statusChanged();
    void connectedChanged();
    void messageChanged();
    void hasProfileChanged();
    void profileChanged();
    void authorizeAddressChanged();
    void holdsTokensChanged();
    void canEditPlaylistsChanged();
    void canEditLibraryChanged();
    void canUploadCoversChanged();

private:
    PropertyChangeRelay m_relay{this, &SpotifyAccountInterface::changed};
};
