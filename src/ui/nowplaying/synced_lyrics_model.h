#pragma once

#include "lyrics_timing.h"
#include "player/player_interface.h"
#include "services/lyrics/lyrics.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Clock;

// The karaoke stage of timed lyrics: follows the Player's position (150 ms ahead) to the current
// line and word, and names the lines around it. It announces `lineChanged` when the current line
// moves and `wordChanged` when the word does, so the stage rebuilds a few times a line rather than
// on every position tick. Seeks go to a line's time; the wheel moves one line at most every 260 ms.
class SyncedLyricsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(Lyrics lyrics READ lyrics WRITE setLyrics NOTIFY lyricsChanged)
    Q_PROPERTY(int currentLine READ currentLine NOTIFY lineChanged)
    Q_PROPERTY(int currentWord READ currentWord NOTIFY wordChanged)
    // The current line is an instrumental break: before the first line, or an empty one.
    Q_PROPERTY(bool isBreak READ isBreak NOTIFY lineChanged)
    // The neighbour lines by index (-1 for none) and text.
    Q_PROPERTY(int previousLine READ previousLine NOTIFY lineChanged)
    Q_PROPERTY(int nextLine READ nextLine NOTIFY lineChanged)
    Q_PROPERTY(int nextNextLine READ nextNextLine NOTIFY lineChanged)
    Q_PROPERTY(QString previousText READ previousText NOTIFY lineChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY lineChanged)
    Q_PROPERTY(QString nextText READ nextText NOTIFY lineChanged)
    Q_PROPERTY(QString nextNextText READ nextNextText NOTIFY lineChanged)
    // The next line's time for the countdown; -1 without one.
    Q_PROPERTY(qint64 nextTimeMs READ nextTimeMs NOTIFY lineChanged)
    // The current line: its start and end, its words, when each starts and when they end.
    Q_PROPERTY(qint64 lineStartMs READ lineStartMs NOTIFY lineChanged)
    Q_PROPERTY(qint64 lineEndMs READ lineEndMs NOTIFY lineChanged)
    Q_PROPERTY(QStringList words READ words NOTIFY lineChanged)
    Q_PROPERTY(QVariantList wordStarts READ wordStarts NOTIFY lineChanged)
    Q_PROPERTY(qint64 wordsEndMs READ wordsEndMs NOTIFY lineChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    // The wheel's pace runs on the clock of its engine's kit, or on one of the caller's own.
    explicit SyncedLyricsModel(QObject *parent = nullptr);
    explicit SyncedLyricsModel(Clock &clock, QObject *parent = nullptr);

    PlayerInterface *player() const { return m_player; }
    void setPlayer(PlayerInterface *player);
    Lyrics lyrics() const { return m_lyrics; }
    void setLyrics(const Lyrics &lyrics);

    int currentLine() const { return m_line; }
    int currentWord() const { return m_word; }
    bool isBreak() const { return m_around.isBreak; }
    int previousLine() const { return m_around.previous; }
    int nextLine() const { return m_around.next; }
    int nextNextLine() const { return m_around.nextNext; }
    QString previousText() const { return textOf(m_around.previous); }
    QString currentText() const { return textOf(m_line); }
    QString nextText() const { return textOf(m_around.next); }
    QString nextNextText() const { return textOf(m_around.nextNext); }
    qint64 nextTimeMs() const;
    qint64 lineStartMs() const;
    qint64 lineEndMs() const { return LyricsTiming::lineEnd(m_lyrics.lines, m_line); }
    QStringList words() const { return LyricsTiming::words(m_lyrics.lines, m_line); }
    QVariantList wordStarts() const;
    qint64 wordsEndMs() const { return m_times.end; }
    bool playing() const;

    // How word k stands, and how long it is sung.
    Q_INVOKABLE LyricWordStates::LyricWordState wordState(int word) const { return LyricsTiming::wordState(word, m_word); }
    Q_INVOKABLE qint64 wordDurationMs(int word) const { return LyricsTiming::wordDurationMs(m_times, word); }
    Q_INVOKABLE qint64 wordFillMs(int word) const { return LyricsTiming::wordFillMs(wordDurationMs(word)); }
    // The Player's position now, in milliseconds (0 without a Player).
    Q_INVOKABLE qint64 positionMs() const;
    // Plays from line i (ignored by the Player unless it plays or is paused).
    Q_INVOKABLE void seekToLine(int index);
    // One wheel notch with Qt's vertical delta; false when it came too soon after the last.
    Q_INVOKABLE bool wheel(int angleDeltaY);
    // The stage's type for a window of that height, and the neighbours' for the current line's.
    Q_INVOKABLE static double currentFontSize(double windowHeight) { return LyricsTiming::currentFontSize(windowHeight); }
    Q_INVOKABLE static double neighbourFontSize(double currentSize) { return LyricsTiming::neighbourFontSize(currentSize); }
    // The current line's meter at a position: how far it stands, and how long it takes to fill.
    Q_INVOKABLE double meterProgress(qint64 positionMs) const
    {
        return LyricsTiming::meterProgress(lineStartMs(), lineEndMs(), positionMs);
    }
    Q_INVOKABLE qint64 meterRemainingMs(qint64 positionMs) const { return LyricsTiming::meterRemainingMs(lineEndMs(), positionMs); }
    // The countdown of a break that began at `gapStartMs`: seconds left (0 for none) and progress.
    Q_INVOKABLE qint64 countdownSeconds(qint64 positionMs) const;
    Q_INVOKABLE double countdownProgress(qint64 gapStartMs, qint64 positionMs) const;

Q_SIGNALS:
    void playerChanged();
    void lyricsChanged();
    void lineChanged();
    void wordChanged();
    void playingChanged();

private:
    QString textOf(int index) const;
    Clock &clock() const;
    void follow();

    QPointer<PlayerInterface> m_player;
    QList<QMetaObject::Connection> m_playerConnections;
    Clock *m_ownClock = nullptr;
    Lyrics m_lyrics;
    // -2 until the first position has been read.
    int m_line = -2;
    int m_word = -1;
    LyricsTiming::Neighbours m_around;
    LyricsTiming::WordTimes m_times;
    qint64 m_lastWheelStepMs = 0;
};
