#pragma once

#include "ui/kit/paint/painter_item.h"

// The generated record-and-waveform art behind a song card or tile: rings around the cover's
// place and a row of bars whose heights follow the song's seed, so each song keeps its picture.
class SectionArtPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)

public:
    enum Shape { Card, Tile };
    Q_ENUM(Shape)

    explicit SectionArtPainter(QQuickItem *parent = nullptr);

    qint64 seed() const { return m_seed; }
    void setSeed(qint64 seed);
    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    double intensity() const { return m_intensity; }
    void setIntensity(double intensity);

    static QString shapeText(Shape shape);
    static void paint(QPainter &painter, const QSizeF &size, qint64 seed, Shape shape, double intensity);

    // The bar-height generator (Park-Miller minimal standard) as seeded for `seed`. Its state is
    // never 0, the one value it could not leave.
    static quint32 generatorStart(qint64 seed);
    static quint32 generatorStep(quint32 state);

Q_SIGNALS:
    void seedChanged();
    void shapeChanged();
    void intensityChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override
    {
        paint(painter, size, m_seed, m_shape, m_intensity);
    }

private:
    qint64 m_seed = 0;
    Shape m_shape = Card;
    double m_intensity = 0.0;
};
