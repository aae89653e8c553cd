#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QQueue>
#include <QString>

// The release page's floating messages: each shows for 4 s, and one that comes while another
// shows waits behind it instead of replacing it (the app's toasts replace each other).
class ReleaseMessageQueue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)

public:
    static constexpr qint64 ShowMs = 4000;

    explicit ReleaseMessageQueue(QObject *parent = nullptr);
    ~ReleaseMessageQueue() override;

    // The clock the 4 s run on; the kit's clock of the engine unless set.
    void setClock(Clock *clock) { m_clock = clock; }

    QString current() const { return m_current; }
    int waiting() const { return int(m_waiting.size()); }
    void show(const QString &text);

Q_SIGNALS:
    void currentChanged();

private:
    void showNext();
    Clock &clock();

    Clock *m_clock = nullptr;
    QString m_current;
    QQueue<QString> m_waiting;
    Clock::TimerId m_timer = 0;
};
