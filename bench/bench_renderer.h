#pragma once

// Shared by the screen benchmarks: which renderer a window draws with, so figures taken on a
// software rasterizer are known for what they are.

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <cstdio>

namespace BenchRenderer {

// Puts the renderer's name in `renderer` as the window draws its first frame; "not OpenGL" when
// it draws without OpenGL. `renderer` must outlive the window.
inline void watch(QQuickWindow &window, QString &renderer)
{
    QObject::connect(&window, &QQuickWindow::beforeRendering, &window, [&renderer] {
        if (!renderer.isEmpty())
            return;
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            renderer = QString::fromLatin1(reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER)));
        else
            renderer = QStringLiteral("not OpenGL");
    }, Qt::DirectConnection);
}

// Shows the window and waits until it is on screen, with its renderer watched as above; says so
// and answers false when it never shows.
inline bool showWatched(QQuickWindow &window, QString &renderer)
{
    watch(window, renderer);
    window.show();
    if (QTest::qWaitForWindowExposed(&window))
        return true;
    std::printf("the window was never shown\n");
    return false;
}

inline bool isSoftware(const QString &renderer)
{
    return renderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive)
        || renderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive)
        || renderer.contains(QLatin1String("software"), Qt::CaseInsensitive);
}

} // namespace BenchRenderer
