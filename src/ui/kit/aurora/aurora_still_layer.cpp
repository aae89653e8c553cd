#include "ui/kit/aurora/aurora_still_layer.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <memory>
#include <utility>

AuroraStillLayer::AuroraStillLayer(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

AuroraStillLayer::~AuroraStillLayer()
{
    dropGrab();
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
    const double ratio = m_source->window()->effectiveDevicePixelRatio();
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
    m_grabWindow = m_source->window();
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

// A grab under way ends on the render thread, which posts the result to the grab's own object
// after it has drawn a frame. Freed before then (the view torn down while its window draws), that
// post would reach a freed object. So a grab that is dropped lives on by itself until it has
// reported, or until its window is gone and nothing draws any more.
void AuroraStillLayer::dropGrab()
{
    if (!m_grab)
        return;
    const QSharedPointer<QQuickItemGrabResult> dropped = std::exchange(m_grab, {});
    QQuickItemGrabResult *pending = dropped.data();
    disconnect(pending, nullptr, this, nullptr);
    auto kept = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(dropped);
    connect(pending, &QQuickItemGrabResult::ready, pending, [kept] { kept->reset(); });
    if (QQuickWindow *drawing = m_grabWindow.data())
        connect(drawing, &QObject::destroyed, pending, [kept] { kept->reset(); });
}

void AuroraStillLayer::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // A picture of a soft colour field: cheap scaling is enough.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), m_image);
}
