#pragma once

#include "ui/kit/paint/painter_item.h"

// The player bar's volume slider: twelve rising ticks, filled towards the level colour up to the
// value; taller and thicker while hovered.
class VolumeTicksPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(QColor levelColour READ levelColour WRITE setLevelColour NOTIFY inputsChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY inputsChanged)

public:
    static constexpr int TickCount = 12;

    explicit VolumeTicksPainter(QQuickItem *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    QColor levelColour() const { return m_levelColour; }
    // The colour follows the value, so it alone never repaints.
    void setLevelColour(const QColor &colour);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);

    // How far tick j is filled, 0..1.
    static double tickFill(double value, int tick);
    static void paint(QPainter &painter, const QSizeF &size, double value, const QColor &levelColour, bool hovered);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_value, m_levelColour, m_hovered); }

private:
    double m_value = 0;
    QColor m_levelColour = QColor(0x43, 0xB0, 0x6D);
    bool m_hovered = false;
};
