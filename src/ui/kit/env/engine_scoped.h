#pragma once

#include <QQmlEngine>

// One object of a kind for each QML engine, found again from the engine under the name of its
// kind. The engine holds only a guarded address: whoever attached the object owns it, and a
// destroyed object is found no more.
namespace EngineScoped {

void attach(QQmlEngine &engine, const char *kind, QObject *object);
QObject *find(const QQmlEngine &engine, const char *kind);

// The engine's object of the kind; an engine that was given none gets a fresh one, which goes
// with the engine. `Context` is made on a parent and puts itself on an engine with attach().
template<typename Context>
Context &findOrMake(QQmlEngine &engine, const char *kind)
{
    if (auto *found = qobject_cast<Context *>(find(engine, kind)))
        return *found;
    auto *made = new Context(&engine);
    made->attach(engine);
    return *made;
}

} // namespace EngineScoped
