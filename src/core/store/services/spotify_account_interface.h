#pragma once

#include <QObject>

// The Spotify link as the store follows it. The SpotifyAccount implements it.
class SpotifyAccountInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Connected, or waiting while a token is held: the one test before any Web API call.
    virtual bool isConnected() const = 0;

Q_SIGNALS:
    void changed();
};
