#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The signed-in Spotify user as the screens show it.
struct SpotifyProfile {
    Q_GADGET
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString avatarUrl READ avatarAddress)
    Q_PROPERTY(bool isPremium MEMBER isPremium)

public:
    QString displayName;
    QString email; // empty when Spotify gave none
    QString id;    // empty when Spotify gave none
    std::optional<QString> avatarUrl;
    bool isPremium = false;

    // The picture's address; empty when Spotify gave none.
    QString avatarAddress() const { return avatarUrl.value_or(QString()); }
};
