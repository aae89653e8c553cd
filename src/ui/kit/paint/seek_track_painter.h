#pragma once

#include "ui/kit/paint/painter_item.h"

#include <optional>

// The player bar's seek track: base line, a faint preview up to the hover point, the golden
// progress and the knob. A negative hover fraction means the pointer is not over the track.
class SeekTrackPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(double emphasis READ emphasis WRITE setEmphasis NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY inputsChanged)
    Q_PROPERTY(double hoverFraction READ hoverFraction WRITE setHoverFraction NOTIFY inputsChanged)

public:
    explicit SeekTrackPainter(QQuickItem *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double emphasis() const { return m_emphasis; }
    void setEmphasis(double emphasis);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    double hoverFraction() const { return m_hoverFraction; }
    void setHoverFraction(double fraction);

    static void paint(QPainter &painter, const QSizeF &size, double value, double emphasis, bool loading,
                      std::optional<double> hoverFraction);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override;

private:
    double m_value = 0;
    double m_emphasis = 0;
    bool m_loading = false;
    double m_hoverFraction = -1;
};
