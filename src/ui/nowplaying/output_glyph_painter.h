#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QString>

// The output picker's icons on a 24 grid, scaled to the item: "speakers" (the Play on button's
// group of speakers, outlined, or filled with `filled`), "laptop", "speaker", "headphones",
// "bluetooth", "bluetooth-audio", "tv", "speaker-waves", "refresh", "plus", "devices", "phone",
// "tablet", "computer", "game-controller", "car", "other-devices" and "check-circle".
class OutputGlyphPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY inputsChanged)

public:
    explicit OutputGlyphPainter(QQuickItem *parent = nullptr);

    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);

    static void paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour, bool filled);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_glyph, m_colour, m_filled); }

private:
    QString m_glyph;
    QColor m_colour = QColor(0x8A, 0x84, 0x78);
    bool m_filled = false;
};
