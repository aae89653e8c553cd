/*
 * Publishes the app's current song on D-Bus as an MPRIS player and passes the desktop's button
 * requests back as a signal. attach() claims the bus name, adds the two adaptors and exports the
 * object; the destructor takes both registrations back. State enters through update(), which
 * announces only the properties that differ, while the adaptors read the same fields when the
 * desktop asks. Requests take the other way, through press() to buttonPressed(), and leave the
 * stored state alone until the app reports again.
 */
#include "platform/media/media_controls.h"

#include "platform/media/mpris_player_adaptor.h"
#include "platform/media/mpris_root_adaptor.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QUrl>

namespace {
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
}

std::unique_ptr<MediaControls> MediaControls::attach(const QDBusConnection &bus, const QString &serviceName)
{
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    // Another program (or another Tallowen on a different data folder) already shows its songs
    // under this name; queueing behind it would make ours appear unexpectedly later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceRegistered)
        return nullptr;

    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<MediaControls> controls(new MediaControls(bus, serviceName));
    // Each adaptor is a child of the controls: ExportAdaptors finds it there, and it is deleted
    // along with them.
    new MprisRootAdaptor(controls.get());
    new MprisPlayerAdaptor(controls.get());
    if (!controls->m_bus.registerObject(ObjectPath, controls.get(), QDBusConnection::ExportAdaptors)) {
        controls->m_bus.unregisterService(serviceName);
        return nullptr;
    }
    return controls;
}

MediaControls::MediaControls(const QDBusConnection &bus, const QString &serviceName)
    : m_bus(bus)
    , m_serviceName(serviceName)
{
}

MediaControls::~MediaControls()
{
    m_bus.unregisterObject(ObjectPath);
    m_bus.unregisterService(m_serviceName);
}

bool MediaControls::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

QString MediaControls::trackIdFor(const QString &title, const QString &artist, const QString &art)
{
    // The window channel carries no song id, so what the app shows of a song stands for it.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The line breaks keep the fields apart: title "ab" with artist "c" would otherwise hash like
    // "a" with "bc".
    hash.addData(title.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(artist.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(art.toUtf8());
    // A D-Bus path element takes only letters, digits and underscores, which hex digits satisfy.
    // Sixteen of them are the first 8 of the hash's 20 bytes.
    return QStringLiteral("/org/mpris/MediaPlayer2/tallowen/track/t") + QString::fromLatin1(hash.result().toHex().left(16));
}

// The song is tested first, so a playing flag left set without a song still reads as Stopped.
QString MediaControls::playbackStatus() const
{
    if (!m_song)
        return QStringLiteral("Stopped");
    return m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MediaControls::metadata() const
{
    QVariantMap data;
    if (!m_song) {
        data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(NoTrackPath)));
        return data;
    }
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackIdFor(m_title, m_artist, m_art))));
    data.insert(QStringLiteral("xesam:title"), m_title);
    // MPRIS defines the artist as a list of strings, hence a list of one.
    data.insert(QStringLiteral("xesam:artist"), QStringList{m_artist});
    if (!m_art.isEmpty())
        data.insert(QStringLiteral("mpris:artUrl"), m_art);
    return data;
}

// The player properties that can change, under the names the player adaptor declares. A new
// changeable property belongs here too, or update() would never announce it.
QVariantMap MediaControls::playerProperties() const
{
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanPlay"), m_song},
        {QStringLiteral("CanPause"), m_song},
        {QStringLiteral("CanGoNext"), m_song},
        {QStringLiteral("CanGoPrevious"), m_song},
    };
}

void MediaControls::update(bool song, bool playing, const QString &title, const QString &artist, const QString &art)
{
    // Taken before the fields are overwritten, as the comparison below needs the old values.
    // Pausing the same song changes PlaybackStatus alone; losing the song changes all six entries.
    const QVariantMap before = playerProperties();
    m_song = song;
    m_playing = playing;
    m_title = song ? title : QString();
    m_artist = song ? artist : QString();
    // An address the desktop must not be given leaves the song without a picture; the title and
    // artist still change.
    m_art = song && isWebAddress(art) ? art : QString();

    const QVariantMap after = playerProperties();
    QVariantMap changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last argument lists properties whose new value is withheld; it stays empty because the
    // changed ones carry theirs.
    signal << PlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

// Names are matched exactly, case included, and an unknown one is ignored. PlayPause is settled by
// the last reported state: while playing it becomes "pause", otherwise "play".
void MediaControls::press(const QString &button)
{
    if (button == QLatin1String("Play"))
        Q_EMIT buttonPressed(QStringLiteral("play"));
    else if (button == QLatin1String("Pause"))
        Q_EMIT buttonPressed(QStringLiteral("pause"));
    else if (button == QLatin1String("PlayPause"))
        Q_EMIT buttonPressed(m_playing ? QStringLiteral("pause") : QStringLiteral("play"));
    else if (button == QLatin1String("Stop"))
        Q_EMIT buttonPressed(QStringLiteral("stop"));
    else if (button == QLatin1String("Next"))
        Q_EMIT buttonPressed(QStringLiteral("next"));
    else if (button == QLatin1String("Previous"))
        Q_EMIT buttonPressed(QStringLiteral("previous"));
}
