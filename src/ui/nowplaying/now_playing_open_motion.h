#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The now-playing overlay's opening and closing: a value from 0 (closed) to 1 (open) that runs
// forward in 620 ms and back in 480 ms (1 ms either way without motion), always from where it is,
// so a closing under way turns round without a jump. It decides after the inputs change, one turn
// of the event loop later, never while the view builds; an animation already going the right way
// is left alone. `fullyOpen` holds while it rests open, `onScreen` whenever it is not at rest
// closed. The drawing's numbers (the panel, the reveal, the cover's flight) live here too.
class NowPlayingOpenMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The store wants it open and there is a song.
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    // Motion is on (reduce motion is off).
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY animateChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    // The value through the curve of the present direction.
    Q_PROPERTY(double progress READ progress NOTIFY valueChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool fullyOpen READ fullyOpen NOTIFY statusChanged)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY statusChanged)
    // The duration of the run under way (or the last one), in milliseconds.
    Q_PROPERTY(int duration READ duration NOTIFY statusChanged)

public:
    enum Status { Dismissed, Forward, Completed, Reverse };
    Q_ENUM(Status)

    static constexpr int OpenMs = 620;
    static constexpr int CloseMs = 480;

    explicit NowPlayingOpenMotion(QObject *parent = nullptr);

    bool wanted() const { return m_wanted; }
    void setWanted(bool wanted);
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    double value() const { return m_value; }
    double progress() const { return curve(m_value, m_status); }
    Status status() const { return m_status; }
    bool fullyOpen() const { return m_status == Completed; }
    bool onScreen() const { return m_status != Dismissed; }
    int duration() const { return m_duration; }

    // Takes the decision now instead of one turn of the event loop later.
    Q_INVOKABLE void decide();
    // The running animation, for tests that step it.
    QVariantAnimation &animation() { return m_animation; }

    // The ease-in-out cubic while closing, the emphasized curve otherwise.
    static double curve(double value, Status status);
    // The panel between the player bar's rectangle and the window.
    Q_INVOKABLE static QRectF panelRect(const QRectF &source, double width, double height, double t);
    Q_INVOKABLE static double panelRadius(double t) { return 34 * (1 - t); }
    // How far the content shows through the light wash: from t = 0.15 to 0.75.
    Q_INVOKABLE static double reveal(double t);
    // Where the bar is thought to be before it was ever measured.
    Q_INVOKABLE static QRectF fallbackSource(double width, double height);
    // The flying cover at t: between A and B, raised on an arc that is highest half-way.
    Q_INVOKABLE static QRectF flightRect(const QRectF &from, const QRectF &to, double t);
    Q_INVOKABLE static double flightRadius(const QRectF &from, double t);

Q_SIGNALS:
    void wantedChanged();
    void animateChanged();
    void valueChanged();
    void statusChanged();
    // Just before the run starts: the overlay measures the player bar now.
    void openingStarted();
    void closingStarted();

private:
    void scheduleDecision();
    void run(double target, int fullDuration);
    void setStatus(Status status);

    QVariantAnimation m_animation;
    bool m_wanted = false;
    bool m_animate = true;
    bool m_decisionPending = false;
    double m_value = 0;
    Status m_status = Dismissed;
    int m_duration = OpenMs;
};
