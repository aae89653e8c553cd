#pragma once

#include <QObject>

// The account server session as the store follows it. The AccountSession implements it.
class AccountSessionInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool signedIn() const = 0;

Q_SIGNALS:
    void changed();
};
