#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QString>

// The player bar's line icons on a 24 grid, scaled to the item: "skip-back", "skip-forward",
// "play-pause" (morph 0 is play, 1 is pause), "lyrics", "moon", "moon-filled", "speaker-0",
// "speaker-1", "speaker-2", "add-circle", "heart", "heart-filled", "music-note", "close",
// "chevron-down", "queue-music", "playlist-add", "infinity", "drag-indicator", and "spinner" (a loading ring at
// the item's own size).
class PlayerBarGlyphPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    Q_PROPERTY(double morph READ morph WRITE setMorph NOTIFY inputsChanged)

public:
    explicit PlayerBarGlyphPainter(QQuickItem *parent = nullptr);

    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    double morph() const { return m_morph; }
    void setMorph(double morph);

    static void paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour, double morph);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_glyph, m_colour, m_morph); }

private:
    QString m_glyph;
    QColor m_colour = QColor(0x8A, 0x84, 0x78);
    double m_morph = 0;
};
