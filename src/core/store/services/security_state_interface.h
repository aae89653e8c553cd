#pragma once

#include <QObject>

// The app lock as the store follows it: every change becomes a store notification, so the shell's
// gates are evaluated again. The SecurityState implements it.
class SecurityStateInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool locked() const = 0;

Q_SIGNALS:
    void changed();
};
