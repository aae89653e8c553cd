/*
 * Declares a QML item that stores three inputs and passes them to a static paint function, which
 * needs no instance. The setters in the .cpp file go through setInput and announce a change with
 * one shared signal.
 */
#pragma once

#include "ui/kit/paint/painter_item.h"

// The now-playing volume track: a white line filled with the accent up to the value, a knob while hovered.
class VolumeTrackPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)

public:
    explicit VolumeTrackPainter(QQuickItem *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);

    static void paint(QPainter &painter, const QSizeF &size, double value, bool hovered, const QColor &accent);

Q_SIGNALS:
    // Notifies for all three properties, so a change of one also makes bindings to the other two
    // evaluate again.
    void inputsChanged();

protected:
    // Where stored state meets drawing: paint sees nothing but these arguments.
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_value, m_hovered, m_accent); }

private:
    double m_value = 0;
    bool m_hovered = false;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
};
