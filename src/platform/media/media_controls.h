#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <memory>

// The desktop's media controls (media keys, the panel's player applet, the lock screen) through
// MPRIS2 on the session bus. Shows what the app reports as now playing and turns the desktop's
// play, pause, next, previous and stop requests into media-button names.
class MediaControls : public QObject
{
    Q_OBJECT
public:
    static inline const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.tallowen");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString NoTrackPath = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

    // Null when there is no session bus or another program holds the name: the feature is then
    // off for this run, and the window goes on without it.
    static std::unique_ptr<MediaControls> attach(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                                 const QString &serviceName = ServiceName);
    ~MediaControls() override;

    void update(bool song, bool playing, const QString &title, const QString &artist, const QString &art);

    // What the bus interfaces read.
    bool hasSong() const { return m_song; }
    bool isPlaying() const { return m_playing; }
    QString playbackStatus() const;
    QVariantMap metadata() const;

    // A request from the desktop, by MPRIS method name; becomes a media-button name.
    void press(const QString &button);

    // Only web addresses are handed to the desktop, which fetches them itself; a file or any other
    // scheme from the app would let the desktop read something it was never meant to.
    static bool isWebAddress(const QString &address);
    static QString trackIdFor(const QString &title, const QString &artist, const QString &art);

Q_SIGNALS:
    void buttonPressed(const QString &name);

private:
    MediaControls(const QDBusConnection &bus, const QString &serviceName);
    QVariantMap playerProperties() const;

    QDBusConnection m_bus;
    QString m_serviceName;
    bool m_song = false;
    bool m_playing = false;
    QString m_title;
    QString m_artist;
    QString m_art;
};
