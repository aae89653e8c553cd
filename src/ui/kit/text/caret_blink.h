#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// When a text field's caret is drawn. It blinks while the user works in the field and, ten seconds
// after the last key, click or focus change there, stays steadily shown: a focused field that
// nobody touches asks for no more frames, as on a GNOME desktop (its cursor blink timeout). The
// blink runs on the clock of its engine's kit, so tests can step it; the desktop's flash time sets
// its pace, and a desktop that turned blinking off gets a steady caret.
class CaretBlink : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The field whose input restarts the blink.
    Q_PROPERTY(QQuickItem *input READ input WRITE setInput NOTIFY inputChanged)
    // The field wants a caret (it has the focus and can be edited).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The caret is drawn now.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The blink is running (false while inactive, and steady after the timeout).
    Q_PROPERTY(bool blinking READ blinking NOTIFY blinkingChanged)

public:
    static constexpr qint64 TimeoutMs = 10'000;

    explicit CaretBlink(QObject *parent = nullptr);
    ~CaretBlink() override;

    QQuickItem *input() const { return m_input; }
    void setInput(QQuickItem *input);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool shown() const { return m_shown; }
    bool blinking() const { return m_timer != 0; }

public Q_SLOTS:
    // Shows the caret and blinks it again for the next ten seconds.
    void restart();

Q_SIGNALS:
    void inputChanged();
    void activeChanged();
    void shownChanged();
    void blinkingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();
    void schedule(qint64 delayMs);
    void tick();
    void setShown(bool shown);

    QObject m_guard;
    QPointer<QQuickItem> m_input;
    QMetaObject::Connection m_cursorMoves;
    bool m_active = false;
    bool m_shown = false;
    Clock *m_clock = nullptr;
    Clock::TimerId m_timer = 0;
    qint64 m_halfPeriodMs = 0;
    qint64 m_steadyAtMs = 0;
};
