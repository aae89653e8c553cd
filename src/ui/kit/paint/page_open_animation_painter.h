#pragma once

#include "app/shell/page_open_scene.h"
#include "ui/kit/paint/painter_item.h"

#include <QPointF>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The full-window banner of a page change: a spectrum halo, a vinyl record, colour ripples, falling
// piano keys or an artist's autograph, which covers the window, holds with its caption, and uncovers
// the new page. Between the scene's coverEnd and revealStart no pixel is left uncovered, which is
// when the shell swaps the page underneath. Nothing is drawn at progress 0 or 1.
class PageOpenAnimationPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    // {style, title, color, accent, durationMs, coverEnd, revealStart, caption}
    Q_PROPERTY(QVariantMap scene READ sceneMap WRITE setSceneMap NOTIFY sceneChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    // A point in the item's coordinates, or undefined for the centre.
    Q_PROPERTY(QVariant origin READ originValue WRITE setOriginValue NOTIFY originChanged)

public:
    explicit PageOpenAnimationPainter(QQuickItem *parent = nullptr);

    QVariantMap sceneMap() const;
    void setSceneMap(const QVariantMap &map);
    const PageOpenScene &scene() const { return m_scene; }
    void setScene(const PageOpenScene &scene);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QVariant originValue() const;
    void setOriginValue(const QVariant &origin);

    static QVariantMap toMap(const PageOpenScene &scene);
    static PageOpenScene fromMap(const QVariantMap &map);

    static void paint(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double progress,
                      const std::optional<QPointF> &origin);

Q_SIGNALS:
    void sceneChanged();
    void progressChanged();
    void originChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override
    {
        paint(painter, size, m_scene, m_progress, m_origin);
    }

private:
    static void paintHalo(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p, double a, double b);
    static void paintVinyl(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p, double a, double b);
    static void paintRipple(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a, double b,
                            const QPointF &origin);
    static void paintPiano(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a, double b);
    static void paintCaption(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a, double b);

    PageOpenScene m_scene;
    double m_progress = 0;
    std::optional<QPointF> m_origin;
};
