#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QJSEngine;
class QQmlEngine;

// The aurora background's fragment program, loaded once for the views of an engine (one lives in
// each engine's KitContext). Until it is loaded, and for the whole run when it cannot be,
// backgrounds draw the plain strands and glass panels blur their own backdrop. The program is
// compiled with the app; loading it probes the compiled file, and the software scene graph (which
// runs no shaders) counts as unavailable.
class AuroraProgram : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(QUrl shaderSource READ shaderSource NOTIFY loadedChanged)

public:
    // The program of the engine's KitContext; its load starts here unless it has started.
    static AuroraProgram *create(QQmlEngine *engine, QJSEngine *);

    // Where the compiled program lies in the app's resources.
    static QString defaultPath() { return QStringLiteral(":/Tallowen/Kit/shaders/aurora.frag.qsb"); }

    bool isLoaded() const { return m_loaded; }
    bool loadStarted() const { return m_started; }
    // The program as ShaderEffect takes it; empty until loaded.
    QUrl shaderSource() const;

    // Completes either way, also when the program goes meanwhile; a failure writes one line to the
    // console and nothing is tried again. `path` is for tests that point it elsewhere.
    QCoro::Task<void> load(QString path = defaultPath());

    // A program that loaded but then failed on the GPU: the plain drawing for the rest of the run.
    Q_INVOKABLE void reportFailure(const QString &reason);

    // Whether the bytes are a compiled fragment program with the background's inputs; the reason
    // when not.
    static QString problemWith(const QByteArray &compiled);

Q_SIGNALS:
    void loadedChanged();

private:
    // Private, so QML takes the singleton from create(): Qt prefers a public default constructor
    // to the factory. Only the context makes one.
    friend class KitContext;
    AuroraProgram() = default;

    bool m_started = false;
    bool m_loaded = false;
    QString m_path;
};
