/*
 * Declares the D-Bus face of the player: the meta-object data here is what Qt exports as
 * properties and methods. Song-dependent values come from MediaControls, the others are constants,
 * and no property has a setter, so the desktop can only read them.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MediaControls;

// org.mpris.MediaPlayer2.Player: the song on show and the transport buttons. Seeking, rate and
// volume are not offered; the app keeps those on its own screens.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ hasSong)
    Q_PROPERTY(bool CanGoPrevious READ hasSong)
    Q_PROPERTY(bool CanPlay READ hasSong)
    Q_PROPERTY(bool CanPause READ hasSong)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MediaControls *controls);

    QString playbackStatus() const;
    QVariantMap metadata() const;
    // Serves as current, lowest and highest rate alike, which leaves a range of exactly one speed.
    double rate() const { return 1.0; }
    double volume() const { return 1.0; }
    qlonglong position() const { return 0; }
    // Backs four Can properties, so they switch together.
    bool hasSong() const;
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // This and the next two have empty bodies, so a caller gets a normal reply and nothing
    // changes.
    void Seek(qlonglong /*offset*/) {}
    void SetPosition(const QDBusObjectPath & /*track*/, qlonglong /*position*/) {}
    void OpenUri(const QString & /*uri*/) {}

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    MediaControls *m_controls;
};
