#pragma once

#include <QObject>

// The time of a moving background in seconds. The primary background's lives in the kit's context,
// so its motion goes on where it was when the shell rebuilds it.
class BackgroundTime : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    double value() const { return m_value; }
    void advance(double seconds);
    void setValue(double value);

Q_SIGNALS:
    void changed();

private:
    double m_value = 0.0;
};
