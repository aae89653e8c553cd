#pragma once

#include "ui/kit/paint/painter_item.h"

// Five bouncing bars for an instrumental gap in the lyrics; low and still while paused.
class InstrumentalBarsPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)

public:
    explicit InstrumentalBarsPainter(QQuickItem *parent = nullptr);

    double phase() const { return m_phase; }
    void setPhase(double phase);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);

    // The level 0..1 of bar j at loop phase s.
    static double level(int bar, double phase, bool playing);
    static void paint(QPainter &painter, const QSizeF &size, double phase, const QColor &accent, bool playing);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_phase, m_accent, m_playing); }

private:
    double m_phase = 0;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
    bool m_playing = false;
};
