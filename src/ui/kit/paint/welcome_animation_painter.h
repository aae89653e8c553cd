#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// The 4.4 s welcome after the first-run flow, one frame from the time since its start and the
// user's name: two sound waves curl into a ring around a spinning record, which gives way to the
// logo (its tile pops up, its crescents fly in), shock rings spread, the letters of "tallowen" rise
// out of little equaliser bars, and "Welcome to Tallowen, <name>" fades in; then everything fades
// away. Nothing is drawn at 0 s and from 4.4 s on.
class WelcomeAnimationPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    // Seconds since the start, 0 to Duration.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The line the animation ends on, for whoever cannot see it.
    Q_PROPERTY(QString greeting READ greeting NOTIFY nameChanged)

public:
    static constexpr double Duration = 4.4;

    explicit WelcomeAnimationPainter(QQuickItem *parent = nullptr);

    double time() const { return m_time; }
    void setTime(double time);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString greeting() const { return greetingText(m_name); }

    static void paint(QPainter &painter, const QSizeF &size, double t, const QString &name);

    // The logo's tile on the 150 x 150 grid of the logo, centred on `centre` and `size` wide.
    static void paintWelcomeTile(QPainter &painter, const QPointF &centre, double size, double opacity,
                                 double blobGrowth, double waveProgress);
    // One of the logo's two crescents (1 the orange, 2 the gold), shifted by `offset` canvas
    // pixels from its place on the tile and turned by `turn` radians about its larger disc.
    static void paintWelcomeCrescent(QPainter &painter, const QPointF &centre, int which, const QPointF &offset,
                                     double size, double opacity, double turn);

    // One letter of the wordmark laid out alone: its font, advance and line height.
    struct Letter {
        QString text;
        QFont font;
        double width = 0;
        double lineHeight = 0;
        double ascent = 0;
        double descent = 0;
    };
    static Letter wordmarkLetter(const QString &letter, double size);
    // Paints a laid-out letter with the top of its line at `topLeft`; with a word width above 1
    // its glyphs take the wordmark's gradient from `wordLeft` to `wordLeft + wordWidth`.
    static void paintWordmarkLetter(QPainter &painter, const Letter &letter, const QPointF &topLeft,
                                    double wordLeft = 0, double wordWidth = 0, double opacity = 1);

    // The greeting line under the wordmark.
    static QString greetingText(const QString &name);

Q_SIGNALS:
    void timeChanged();
    void nameChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_time, m_name); }

private:
    double m_time = 0;
    QString m_name;
};
