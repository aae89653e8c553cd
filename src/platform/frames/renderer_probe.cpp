/*
 * Finds out once which graphics interface draws a window and, on OpenGL, which renderer the driver
 * names. Two window signals lead to one reading routine on the render thread, and whichever comes
 * first does the reading. The result travels to the probe's own thread in a queued call, which
 * stores it and emits found().
 */
#include "platform/frames/renderer_probe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

RendererProbe::RendererProbe(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (!window)
        return;
    // Direct: the graphics context is current on the render thread during the frame, and nowhere
    // else. Qt Quick's own software backend needs no context: its interface says all.
    connect(window, &QQuickWindow::beforeRendering, this, &RendererProbe::readOnRenderThread, Qt::DirectConnection);
    connect(
        window, &QQuickWindow::sceneGraphInitialized, this,
        [this] {
            if (m_window && m_window->rendererInterface()
                && m_window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
                readOnRenderThread();
        },
        Qt::DirectConnection);
    // The initialization signal has already gone by here, so a frame is requested to bring on
    // beforeRendering even when the scene is idle.
    if (window->isSceneGraphInitialized())
        window->update();
}

RendererProbe::~RendererProbe()
{
    detach();
}

void RendererProbe::detach()
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
}

void RendererProbe::readOnRenderThread()
{
    // Both connections can land here, and frames keep coming until the queued call detaches; the
    // exchange lets only the first call through.
    if (m_read.exchange(true))
        return;
    QQuickWindow *window = m_window.data();
    QSGRendererInterface *renderer = window ? window->rendererInterface() : nullptr;
    const QSGRendererInterface::GraphicsApi api = renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown;
    QString name;
    if (api == QSGRendererInterface::OpenGL) {
        if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
            if (const auto *text = reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER)))
                name = QString::fromLatin1(text);
        }
    }
    // The result fields are written only in this queued call, never on the render thread, so the
    // plain getters need no lock.
    QMetaObject::invokeMethod(
        this,
        [this, api, name] {
            detach();
            m_api = api;
            m_renderer = name;
            m_known = true;
            Q_EMIT found();
        },
        Qt::QueuedConnection);
}

bool RendererProbe::isSoftwareRasterizer(QSGRendererInterface::GraphicsApi api, const QString &rendererName)
{
    if (api == QSGRendererInterface::Software)
        return true;
    // Mesa names its rasterizers in the renderer string: "llvmpipe (LLVM 15.0.6, 256 bits)",
    // "softpipe", and the classic "Software Rasterizer".
    const QString name = rendererName.toLower();
    return name.contains(QLatin1String("llvmpipe")) || name.contains(QLatin1String("softpipe"))
        || name.contains(QLatin1String("software rasterizer"));
}
