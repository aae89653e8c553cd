#pragma once

#include "core/records/track.h"
#include "player/player_interface.h"
#include "services/lyrics/lyrics.h"
#include "services/lyrics/lyrics_service_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>


// What the lyrics panel shows for a song: it asks the lyrics service once per song and decides
// from the service's memory cache on every change of the Player and when the lookup ends. A
// lookup that could not reach the lyrics server leaves nothing in the cache; the panel then shows
// what the lookup still found (an older cache file's lyrics), else a failure with a retry, so it
// never waits for an answer that is not coming.
class LyricsPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LyricsServiceInterface *service READ service WRITE setService NOTIFY inputsChanged)
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY inputsChanged)
    Q_PROPERTY(Track track READ track WRITE setTrack NOTIFY inputsChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    // Which view shows: "loading", "none", "instrumental", "failed", "plain-" or "stage-" and the
    // song's id, so a new song's lyrics cross-fade even when both are timed.
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY changed)
    // The sentence of a message state; empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The lyrics the plain list or the stage shows.
    Q_PROPERTY(Lyrics lyrics READ lyrics NOTIFY changed)
    Q_PROPERTY(QStringList plainLines READ plainLines NOTIFY changed)

public:
    enum class State { Loading, NoLyrics, Instrumental, Plain, Synced, Failed };
    Q_ENUM(State)

    static inline const QString NoLyricsMessage = QStringLiteral("No lyrics for this song");
    static inline const QString InstrumentalMessage = QStringLiteral("Instrumental");
    static inline const QString FailedMessage = QStringLiteral("Couldn’t load lyrics. Try again.");

    using QObject::QObject;

    LyricsServiceInterface *service() const { return m_service; }
    void setService(LyricsServiceInterface *service);
    PlayerInterface *player() const { return m_player; }
    void setPlayer(PlayerInterface *player);
    Track track() const { return m_track; }
    void setTrack(const Track &track);

    State state() const { return m_state; }
    QString viewKey() const;
    QString message() const;
    Lyrics lyrics() const { return m_lyrics; }
    QStringList plainLines() const;

    // Asks the lyrics service again after a failure.
    Q_INVOKABLE void retry();
    // The untimed list's type for a window of that height.
    Q_INVOKABLE static double plainFontSize(double windowHeight);

    // The state for what the cache holds and what the lookup ended with (none while it runs).
    struct Decision {
        State state = State::Loading;
        Lyrics lyrics;
    };
    struct Inputs {
        Track track;
        // The cache's entry: none when it has none; an entry of none means the song has no lyrics.
        std::optional<std::optional<Lyrics>> cached;
        // The lookup for this song has ended (with its value), and none runs now.
        bool lookupEnded = false;
        std::optional<Lyrics> lookupValue;
        // The Player is in its error state with this song current.
        bool playerFailedOnTrack = false;
    };
    static Decision decide(const Inputs &inputs);

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void ask();
    QCoro::Task<void> lookUp(Track track, int generation);
    void update();

    QPointer<LyricsServiceInterface> m_service;
    QPointer<PlayerInterface> m_player;
    QMetaObject::Connection m_playerChanges;
    Track m_track;
    QString m_askedId;
    int m_generation = 0;
    bool m_lookupEnded = false;
    std::optional<Lyrics> m_lookupValue;
    State m_state = State::Loading;
    Lyrics m_lyrics;
};
