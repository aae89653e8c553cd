#pragma once

#include <QObject>
#include <QString>

// The performance mode as the store saves it: "full", "balanced" or "lite", and whether the
// lighter-look prompt was answered. The QualityModel implements it.
class QualityModelInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString modeName() const = 0;
    virtual bool promptAnswered() const = 0;

Q_SIGNALS:
    void changed();
};
