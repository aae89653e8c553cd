#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QString>

// The top bar's icons on a 24 grid, scaled to the item's shorter side and centred: "compass" (the
// Explore tab), "flame" (the Trending tab) and "eye-off" (the private-session pill), in one colour.
// An unknown name draws nothing.
class ShellGlyphPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)

public:
    explicit ShellGlyphPainter(QQuickItem *parent = nullptr);

    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    static void paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_glyph, m_colour); }

private:
    QString m_glyph;
    QColor m_colour = QColor(0x7E, 0x7A, 0x70);
};
