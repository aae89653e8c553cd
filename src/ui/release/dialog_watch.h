#pragma once

#include <QObject>
#include <QPointer>

// Tells a waiting step that a dialog has gone. A coroutine cannot wait on the dialog's own
// destroyed(): what it waits with is queued to the object that signals, and a destroyed object's
// queued calls are dropped. The watch outlives the dialog and says `gone` for it.
class DialogWatch : public QObject
{
    Q_OBJECT
public:
    explicit DialogWatch(QObject *dialog, QObject *parent = nullptr);

    bool isGone() const { return !m_dialog; }

Q_SIGNALS:
    void gone();

private:
    QPointer<QObject> m_dialog;
};
