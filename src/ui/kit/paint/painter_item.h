#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <cmath>

// The base of the kit's custom-drawn items. Each subclass keeps its inputs as properties and hands
// them to a pure paint function; the item asks for a new frame only when an input really changed,
// so a rebuild of the owner that passes the same values costs nothing.
class PainterItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base for the kit's painters")

public:
    explicit PainterItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) final;

    // How often an input change asked for a repaint since creation.
    int repaintRequests() const { return m_repaintRequests; }

protected:
    virtual void paintContent(QPainter &painter, const QSizeF &size) = 0;

    // Stores the value and repaints when it differs. Numbers compare by value, and a NaN is always a
    // change; colours and points by value.
    template<typename T>
    bool setInput(T &field, const T &value)
    {
        if (!differs(field, value))
            return false;
        field = value;
        requestRepaint();
        return true;
    }

private:
    static bool differs(double a, double b) { return !(a == b); }
    template<typename T>
    static bool differs(const T &a, const T &b) { return !(a == b); }
    void requestRepaint();

    int m_repaintRequests = 0;
};
