/*
 * Checks that the compiled aurora shader can be used and publishes its address to QML once it can.
 * create() hands out the context's object and starts load() if that has not happened; load() reads
 * the file on a pool thread, lets problemWith() judge the bytes, then either sets the path and the
 * loaded flag or goes through reportFailure(). The bytes are dropped after the check, since views
 * get only an address.
 */
#include "ui/kit/aurora/aurora_program.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtConcurrent>

#include <QCoroFuture>

#include <stdexcept>

namespace {

// Fragment stage number in the compiled shader format.
constexpr qint32 FragmentStage = 4;

// Runs on a pool thread; what it throws is kept in the future and comes out again at the co_await
// in load().
QByteArray readProgram(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

bool softwareSceneGraph()
{
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software
        || QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

} // namespace

AuroraProgram *AuroraProgram::create(QQmlEngine *engine, QJSEngine *)
{
    AuroraProgram *program = &KitContext::of(*engine).auroraProgram();
    // Without this the QML engine would take the object as its own and delete it, although the
    // context holds it.
    QQmlEngine::setObjectOwnership(program, QQmlEngine::CppOwnership);
    // The app starts the load as it makes its engine; a view made without it (a tool, a test)
    // still gets the program.
    if (!program->loadStarted())
        UiTaskGuard::start(program->load(), QStringLiteral("Loading the background's program"));
    return program;
}

QUrl AuroraProgram::shaderSource() const
{
    if (!m_loaded)
        return {};
    // ":/a.qsb" becomes "qrc:/a.qsb"; other paths count as local files.
    return m_path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + m_path) : QUrl::fromLocalFile(m_path);
}

QString AuroraProgram::problemWith(const QByteArray &compiled)
{
    if (compiled.size() < 8)
        return QStringLiteral("the program file is empty or cut short");
    const QByteArray data = qUncompress(compiled);
    // qUncompress gives an empty array for damaged data, and the two 32-bit numbers read next need
    // eight bytes.
    if (data.size() < 8)
        return QStringLiteral("the program file is not a compiled shader");
    QDataStream stream(data);
    qint32 version = 0;
    qint32 stage = -1;
    stream >> version >> stage;
    if (version < 1 || version > 64)
        return QStringLiteral("the compiled shader has an unknown format version %1").arg(version);
    if (stage != FragmentStage)
        return QStringLiteral("the compiled shader is not a fragment program");
    // Every variant declares the packed inputs; the last one proves the whole layout is there.
    if (!data.contains("vec4 p18;"))
        return QStringLiteral("the compiled shader does not take the background's inputs");
    return {};
}

QCoro::Task<void> AuroraProgram::load(QString path)
{
    if (m_loaded || m_started)
        co_return;
    // Set before the first suspension, so a second call returns at once; it stays set after a
    // failure, which rules out a retry.
    m_started = true;
    const QPointer<AuroraProgram> self(this);
    QString problem;
    try {
        if (softwareSceneGraph())
            throw std::runtime_error("the software scene graph runs no shaders");
        QFuture<QByteArray> reading = QtConcurrent::run(&readProgram, path);
        const QByteArray compiled = co_await reading;
        problem = problemWith(compiled);
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
    }
    // The object may have gone during the read. Up to here only locals and static functions are
    // used after the wait, so no member is touched too early.
    if (!self)
        co_return;
    if (!problem.isEmpty()) {
        reportFailure(problem);
        co_return;
    }
    // The path comes before the signal, because listeners read shaderSource() in response.
    m_path = path;
    m_loaded = true;
    Q_EMIT loadedChanged();
}

void AuroraProgram::reportFailure(const QString &reason)
{
    // The console only: the plain drawing is a complete look, nothing for errors.log.
    qDebug().noquote() << QStringLiteral("Background program unavailable, using the plain drawing: ") + reason;
    m_started = true;
    if (m_loaded) {
        m_loaded = false;
        Q_EMIT loadedChanged();
    }
}
