#pragma once

#include "ui/kit/paint/painter_item.h"

// The small ring that fills clockwise from the top while the lyrics count down to the first words.
class CountdownRingPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)

public:
    explicit CountdownRingPainter(QQuickItem *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);

    static void paint(QPainter &painter, const QSizeF &size, double progress, const QColor &accent);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_progress, m_accent); }

private:
    double m_progress = 0;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
};
