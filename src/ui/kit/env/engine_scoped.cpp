/*
 * Keeps the object in a property of the engine, so a second attach of a kind replaces the first.
 */
#include "ui/kit/env/engine_scoped.h"

#include <QPointer>
#include <QVariant>

void EngineScoped::attach(QQmlEngine &engine, const char *kind, QObject *object)
{
    engine.setProperty(kind, QVariant::fromValue(QPointer<QObject>(object)));
}

QObject *EngineScoped::find(const QQmlEngine &engine, const char *kind)
{
    return engine.property(kind).value<QPointer<QObject>>().data();
}
