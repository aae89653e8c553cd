#pragma once

#include "app/performance/quality.h"
#include "core/notify/property_change_relay.h"

#include <QObject>
#include <QString>

// The performance mode as the store saves it and the Settings page shows and sets it: the mode,
// whether the lighter-look prompt was answered, and the prompt itself, which the shell raises and
// answers. In QML: `AppStore.quality.mode === Quality.Lite`, `AppStore.quality.setMode(Quality.Full)`.
// `changed` follows every change; each property also has its own signal. The QualityModel
// implements it.
class QualityModelInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Quality mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool promptAnswered READ promptAnswered NOTIFY promptAnsweredChanged)
    Q_PROPERTY(bool suggestLighter READ suggestLighter NOTIFY suggestLighterChanged)

public:
    using QObject::QObject;

    virtual Quality mode() const = 0;
    // A different mode: taken, the slow-frame watch starts afresh, and the store saves it. The
    // same mode does nothing.
    Q_INVOKABLE virtual void setMode(Quality mode) = 0;
    // "full", "balanced" or "lite", as settings.json keeps it.
    QString modeName() const { return qualityName(mode()); }
    virtual bool promptAnswered() const = 0;
    // Frames have been struggling: the shell should offer the lighter look.
    virtual bool suggestLighter() const = 0;
    // The user's answer to that offer; yes switches to lite.
    Q_INVOKABLE virtual void answerLighterPrompt(bool yes) = 0;

    // What the Settings page shows of a mode: "Balanced", "Still background, lighter glass, ..."
    Q_INVOKABLE QString labelOf(Quality mode) const { return qualityLabel(mode); }
    Q_INVOKABLE QString descriptionOf(Quality mode) const { return qualityDescription(mode); }

Q_SIGNALS:
    void changed();
    void modeChanged();
    void promptAnsweredChanged();
    void suggestLighterChanged();

private:
    PropertyChangeRelay m_relay{this, &QualityModelInterface::changed};
};
