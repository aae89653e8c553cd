#pragma once

#include "ui/kit/covers/image_lru_cache.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The picture of a background that stands still: the aurora program runs once per distinct key,
// its frame is kept in a small cache, and from then on the picture is drawn instead. The program
// draws the soft field at half the window's pixels, and the picture is taken at that size too: a
// quarter of the memory of a full-size one, and scaled up it looks the same. It is drawn as one
// texture, with no painted copy beside it. The cache holds at most 12 pictures and 64 MiB.
class AuroraStillLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    static constexpr qsizetype MaxPictures = 12;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    explicit AuroraStillLayer(QQuickItem *parent = nullptr);
    ~AuroraStillLayer() override;

    static ImageLruCache &cache();

    QString key() const { return m_key; }
    void setKey(const QString &key);
    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    bool isReady() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }

Q_SIGNALS:
    void keyChanged();
    void sourceChanged();
    void readyChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    void refresh();
    void waitForFrame();
    void onFrameShown();
    void grabSource();
    void dropGrab();
    void showImage(const QImage &image);

    QString m_key;
    QPointer<QQuickItem> m_source;
    QImage m_image;
    bool m_imageChanged = false; // the texture must be made again from m_image
    QString m_grabbingKey;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QMetaObject::Connection m_frameShown; // while waiting for a shown frame to grab
};
