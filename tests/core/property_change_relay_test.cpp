/*
 * Checks how one general change signal is turned into separate signals for the properties that
 * moved. Watched stores new values and emits changed() once; the PropertyChangeRelay in its base
 * class then emits the properties' own signals. Spies counts all five signals, and the tests
 * compare the running totals after each call of set(). The counts are never reset, so each
 * expected list builds on the one before it.
 */
#include "core/notify/property_change_relay.h"
#include "core/records/track.h"
#include "support/records/test_records.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// An interface as the services declare them: one change signal for C++, one signal a property.
class WatchedInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool on READ on NOTIFY onChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    // Records: == compares ids only, so every change announces them.
    Q_PROPERTY(QList<Track> songs READ songs NOTIFY songsChanged)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    enum class Mode { Quiet, Loud };
    Q_ENUM(Mode)

    using QObject::QObject;

    // The getters are pure virtual, so the values live in the derived class and cannot be read
    // while this base is still being constructed.
    virtual bool on() const = 0;
    virtual QString text() const = 0;
    virtual Mode mode() const = 0;
    virtual QList<Track> songs() const = 0;
    virtual int count() const = 0;
    // A constant property has no signal, so there is nothing to announce for it.
    QString name() const { return QStringLiteral("watched"); }

Q_SIGNALS:
    // Also the notify signal of `count`, which therefore has no signal of its own.
    void changed();
    void onChanged();
    void textChanged();
    void modeChanged();
    void songsChanged();

private:
    // Built together with the base, before Watched and its values exist. The first values can only
    // be read later, on a change.
    PropertyChangeRelay m_relay{this, &WatchedInterface::changed};
};

class Watched : public WatchedInterface
{
    Q_OBJECT
public:
    bool on() const override { return m_on; }
    QString text() const override { return m_text; }
    Mode mode() const override { return m_mode; }
    QList<Track> songs() const override { return m_songs; }
    int count() const override { return m_count; }

    // Sets the values and announces one change, as a service's operation does.
    void set(bool on, const QString &text, Mode mode, const QList<Track> &songs)
    {
        m_on = on;
        m_text = text;
        m_mode = mode;
        m_songs = songs;
        // Moves on every call, even when the arguments are the same as before.
        ++m_count;
        // Has to come last: listeners run inside this emit and read the properties, so all the
        // fields must already hold their new values.
        Q_EMIT changed();
    }

private:
    bool m_on = false;
    QString m_text;
    Mode m_mode = Mode::Quiet;
    QList<Track> m_songs;
    int m_count = 0;
};

Track song(const QString &id, const QString &title)
{
    return testSong(id, {.title = title});
}

// Counts from its construction on, so it has to be made before the first set() that should be
// counted.
struct Spies {
    explicit Spies(Watched &watched)
        : on(&watched, &WatchedInterface::onChanged)
        , text(&watched, &WatchedInterface::textChanged)
        , mode(&watched, &WatchedInterface::modeChanged)
        , songs(&watched, &WatchedInterface::songsChanged)
        , changed(&watched, &WatchedInterface::changed)
    {
    }

    // The order is on, text, mode, songs, changed; the lists expected in the tests are written in
    // that order.
    QList<int> counts() const { return {int(on.count()), int(text.count()), int(mode.count()), int(songs.count()), int(changed.count())}; }

    QSignalSpy on;
    QSignalSpy text;
    QSignalSpy mode;
    QSignalSpy songs;
    QSignalSpy changed;
};

} // namespace

class PropertyChangeRelayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachPropertyIsAnnouncedWhenItsValueMoved()
    {
        Watched watched;
        Spies spies(watched);
        const QList<Track> songs{song(QStringLiteral("1"), QStringLiteral("First"))};

        // The first change announces everything: nothing was read before it.
        watched.set(false, QString(), WatchedInterface::Mode::Quiet, songs);
        // Even `on`, `text` and `mode` are announced, though they were set to the values they
        // already had.
        QCOMPARE(spies.counts(), (QList<int>{1, 1, 1, 1, 1}));

        // Only the text moved; the records are announced on every change.
        watched.set(false, QStringLiteral("hello"), WatchedInterface::Mode::Quiet, songs);
        QCOMPARE(spies.counts(), (QList<int>{1, 2, 1, 2, 2}));

        watched.set(true, QStringLiteral("hello"), WatchedInterface::Mode::Loud, songs);
        // `on` and `mode` go from 1 to 2 and `text` stays at 2, because it was "hello" before.
        // `songs` rises with `changed`, although the list is the same.
        QCOMPARE(spies.counts(), (QList<int>{2, 2, 2, 3, 3}));

        // A record whose id stayed but whose fields changed is still announced.
        watched.set(true, QStringLiteral("hello"), WatchedInterface::Mode::Loud, {song(QStringLiteral("1"), QStringLiteral("Renamed"))});
        QCOMPARE(spies.counts(), (QList<int>{2, 2, 2, 4, 4}));
    }

    void listenersSeeTheWholeNewState()
    {
        Watched watched;
        // Uses up the first change, which announces everything. Connecting only afterwards means
        // that the slot runs because `on` really moved.
        watched.set(false, QStringLiteral("old"), WatchedInterface::Mode::Quiet, {});
        QString textSeenWhenOnMoved;
        connect(&watched, &WatchedInterface::onChanged, this, [&] { textSeenWhenOnMoved = watched.property("text").toString(); });
        watched.set(true, QStringLiteral("new"), WatchedInterface::Mode::Quiet, {});
        // "old" here would mean that onChanged went out before the other values were in place.
        QCOMPARE(textSeenWhenOnMoved, QStringLiteral("new"));
    }

    void aPropertyOnTheChangeSignalIsNotAnnouncedTwice()
    {
        Watched watched;
        QSignalSpy changed(&watched, &WatchedInterface::changed);
        watched.set(false, QString(), WatchedInterface::Mode::Quiet, {});
        watched.set(false, QString(), WatchedInterface::Mode::Quiet, {});
        // Two calls, two signals. `count` moved both times, and a relay that announced it as well
        // would emit changed() again, raising this total and calling itself anew.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(watched.property("count").toInt(), 2);
    }
};

// Signals and property reads need no window, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(PropertyChangeRelayTest)
#include "property_change_relay_test.moc"
