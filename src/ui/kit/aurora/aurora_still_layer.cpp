#include "ui/kit/aurora/aurora_still_layer.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <cmath>

AuroraStillLayer::AuroraStillLayer(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

AuroraStillLayer::~AuroraStillLayer()
{
    dropGrab();
}

void AuroraStillLayer::dropGrab()
{
    if (!m_grab)
        return;
    // The render thread may be taking the picture right now and reports to the result when done:
    // a pending result is let go only once it has reported.
    auto *pending = new QSharedPointer<QQuickItemGrabResult>(std::move(m_grab));
    m_grab.reset();
    QObject::connect(pending->data(), &QQuickItemGrabResult::ready, pending->data(), [pending] {
        QTimer::singleShot(0, [pending] { delete pending; });
    });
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
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        refresh();
}

void AuroraStillLayer::componentComplete()
{
    QQuickItem::componentComplete();
    refresh();
}

void AuroraStillLayer::showImage(const QImage &image)
{
    const bool wasReady = isReady();
    m_image = image;
    m_imageChanged = true;
    update();
    if (wasReady != isReady())
        Q_EMIT readyChanged();
}

void AuroraStillLayer::refresh()
{
    if (!isComponentComplete())
        return;
    if (m_key.isEmpty()) {
        dropGrab();
        m_grabbingKey.clear();
        showImage(QImage());
        return;
    }
    if (std::optional<QImage> cached = cache().take(m_key)) {
        dropGrab();
        m_grabbingKey.clear();
        showImage(*cached);
        return;
    }
    // The program draws this key once, live; its frame then becomes the picture.
    showImage(QImage());
    if (!m_source || !window() || m_grabbingKey == m_key)
        return;
    m_grabbingKey = m_key;
    waitForFrame();
}

// The grab waits until a frame of the live program has been shown: the window is up and the
// shader built. frameSwapped comes on the render thread, so its call is queued to this item. The
// connection is a lasting one, dropped by hand: Qt drops a single-shot connection before it posts
// the call, and an item destroyed in between (a view torn down while its window draws) would
// then be sent that call after it is gone.
void AuroraStillLayer::waitForFrame()
{
    disconnect(m_frameShown);
    m_frameShown = connect(window(), &QQuickWindow::frameSwapped, this, &AuroraStillLayer::onFrameShown,
                           Qt::QueuedConnection);
    window()->update();
}

void AuroraStillLayer::onFrameShown()
{
    // Several frames may have been queued before the first one arrives.
    if (!m_frameShown)
        return;
    disconnect(m_frameShown);
    m_frameShown = {};
    grabSource();
}

void AuroraStillLayer::grabSource()
{
    if (m_grabbingKey != m_key || m_key.isEmpty() || !m_source || !m_source->window() || !m_source->window()->isVisible()) {
        m_grabbingKey.clear();
        refresh();
        return;
    }
    // The program's own layer is at half the pixels; a larger picture would hold nothing more.
    const double ratio = m_source->window()->effectiveDevicePixelRatio() / 2;
    const QSize pixels(int(std::ceil(m_source->width() * ratio)), int(std::ceil(m_source->height() * ratio)));
    if (pixels.isEmpty()) {
        m_grabbingKey.clear();
        return;
    }
    dropGrab();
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
        m_grab.reset();
        m_grabbingKey.clear();
        if (picture.isNull())
            return;
        cache().insert(grabbedKey, picture);
        if (grabbedKey == m_key)
            showImage(picture);
        else
            refresh();
    });
}

QSGNode *AuroraStillLayer::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *picture = static_cast<QSGImageNode *>(node);
    if (m_image.isNull() || !window()) {
        delete picture;
        return nullptr;
    }
    if (!picture) {
        picture = window()->createImageNode();
        picture->setOwnsTexture(true);
        // A soft colour field at half its pixels: plain linear scaling is enough.
        picture->setFiltering(QSGTexture::Linear);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        m_imageChanged = false;
        picture->setTexture(window()->createTextureFromImage(m_image));
    }
    picture->setRect(boundingRect());
    return picture;
}
