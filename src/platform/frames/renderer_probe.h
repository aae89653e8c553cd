#pragma once

#include <QObject>
#include <QPointer>
#include <QSGRendererInterface>
#include <QString>

#include <atomic>

class QQuickWindow;

// What draws a window's scene: the scene graph's graphics interface and, on OpenGL, the driver's
// renderer name, read once on the window's first frame. A software rasterizer (Mesa's llvmpipe or
// softpipe, or Qt Quick's own software backend) draws every frame on the processor, where moving
// effects cost whole cores.
class RendererProbe : public QObject
{
    Q_OBJECT
public:
    explicit RendererProbe(QQuickWindow *window, QObject *parent = nullptr);
    ~RendererProbe() override;

    bool known() const { return m_known; }
    QSGRendererInterface::GraphicsApi graphicsApi() const { return m_api; }
    QString rendererName() const { return m_renderer; }
    bool softwareRasterizer() const { return m_known && isSoftwareRasterizer(m_api, m_renderer); }

    static bool isSoftwareRasterizer(QSGRendererInterface::GraphicsApi api, const QString &rendererName);

Q_SIGNALS:
    // On the UI thread, once.
    void found();

private:
    // Runs on the render thread (the UI thread with the basic render loop).
    void readOnRenderThread();
    void detach();

    QPointer<QQuickWindow> m_window;
    std::atomic_bool m_read = false;
    bool m_known = false;
    QSGRendererInterface::GraphicsApi m_api = QSGRendererInterface::Unknown;
    QString m_renderer;
};
