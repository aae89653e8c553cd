#pragma once

#include <QObject>
#include <QString>

// The performance mode as the store saves it: "full", "balanced" or "lite", and whether the
// lighter-look prompt was answered; and the prompt itself, which the shell raises and answers.
// The QualityModel implements it.
class QualityModelInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString modeName() const = 0;
    virtual bool promptAnswered() const = 0;
    // Frames have been struggling: the shell should offer the lighter look.
    virtual bool suggestLighter() const = 0;
    // The user's answer to that offer; yes switches to lite.
    virtual void answerLighterPrompt(bool yes) = 0;

Q_SIGNALS:
    void changed();
};
