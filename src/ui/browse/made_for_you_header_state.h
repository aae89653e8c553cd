#pragma once

#include "services/recommendations/recommendation_engine_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the "Made for you" header says about the mix: which artists it is drawn from (or that the
// last rebuild failed), whether "New mix" shows and is busy, and whether the hint for a new
// listener shows.
class MadeForYouHeaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecommendationEngineInterface *engine READ engine WRITE setEngine NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool showNewMix READ showNewMix NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showHint READ showHint NOTIFY changed)

public:
    using QObject::QObject;

    RecommendationEngineInterface *engine() const { return m_engine; }
    void setEngine(RecommendationEngineInterface *engine);

    QString line() const;
    bool showNewMix() const;
    bool busy() const;
    bool showHint() const;

    // "Because you listen to A, B, C and 2 more"; empty without names.
    static QString becauseText(const QStringList &names);

Q_SIGNALS:
    void changed();

private:
    QPointer<RecommendationEngineInterface> m_engine;
};
