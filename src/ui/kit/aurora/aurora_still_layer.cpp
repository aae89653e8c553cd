#include "ui/kit/aurora/aurora_still_layer.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

AuroraStillLayer::AuroraStillLayer(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

ImageLruCache &AuroraStillLayer::cache()
{
    static ImageLruCache pictures(MaxPictures, MaxBytes);
    return pictures;
}

void AuroraStillLayer::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
    refresh();
}

void AuroraStillLayer::setSource(QQuickItem *source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    refresh();
}

void AuroraStillLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        refresh();
}

void AuroraStillLayer::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    refresh();
}

void AuroraStillLayer::showImage(const QImage &image)
{
    const bool wasReady = isReady();
    m_image = image;
    update();
    if (wasReady != isReady())
        Q_EMIT readyChanged();
}

void AuroraStillLayer::refresh()
{
    if (!isComponentComplete())
        return;
    if (m_key.isEmpty()) {
        showImage(QImage());
        return;
    }
    if (std::optional<QImage> cached = cache().take(m_key)) {
        showImage(*cached);
        return;
    }
    // The program draws this key once, live; its frame then becomes the picture.
    showImage(QImage());
    // One grab at a time, and a grab in flight is never dropped: the render thread may be drawing
    // into it right now (a glass panel that grows changes the key every frame). When it is ready,
    // the key of that moment gets its turn.
    if (!m_source || !window() || m_grab || m_grabbingKey == m_key)
        return;
    m_grabbingKey = m_key;
    // After a frame of the live program has been shown: the window is up and the shader built.
    connect(window(), &QQuickWindow::frameSwapped, this, &AuroraStillLayer::grabSource,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window()->update();
}

void AuroraStillLayer::grabSource()
{
    if (m_grabbingKey != m_key || m_key.isEmpty() || !m_source || !m_source->window() || !m_source->window()->isVisible()) {
        m_grabbingKey.clear();
        refresh();
        return;
    }
    const double ratio = m_source->window()->effectiveDevicePixelRatio();
    const QSize pixels(int(std::ceil(m_source->width() * ratio)), int(std::ceil(m_source->height() * ratio)));
    if (pixels.isEmpty()) {
        m_grabbingKey.clear();
        return;
    }
    m_grab = m_source->grabToImage(pixels);
    if (!m_grab) {
        m_grabbingKey.clear();
        return;
    }
    const QString grabbedKey = m_key;
    QQuickItemGrabResult *pending = m_grab.data();
    connect(pending, &QQuickItemGrabResult::ready, this, [this, pending, grabbedKey] {
        if (pending != m_grab.data())
            return;
        const QImage picture = pending->image();
        // Ready: the render thread is done with it.
        m_grab.reset();
        m_grabbingKey.clear();
        if (picture.isNull()) {
            // No picture of this key; the live program stays. Another key gets its turn.
            if (grabbedKey != m_key)
                refresh();
            return;
        }
        cache().insert(grabbedKey, picture);
        if (grabbedKey == m_key)
            showImage(picture);
        else
            refresh();
    });
}

void AuroraStillLayer::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // A picture of a soft colour field: cheap scaling is enough.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), m_image);
}
