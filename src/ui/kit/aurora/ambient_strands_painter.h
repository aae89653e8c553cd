#pragma once

#include "ui/kit/paint/painter_item.h"

class AppTheme;
Q_MOC_INCLUDE("ui/kit/theme/app_theme.h")

// The plain page background, drawn while the aurora program is not there: the theme's colour
// fields, wrapping round the edges, and its two ribbons of light lines.
class AmbientStrandsPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppTheme *theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)

public:
    explicit AmbientStrandsPainter(QQuickItem *parent = nullptr);

    AppTheme *theme() const { return m_theme; }
    void setTheme(AppTheme *theme);
    double time() const { return m_time; }
    void setTime(double time);
    double intensity() const { return m_intensity; }
    void setIntensity(double intensity);

    // Lines per ribbon: round(34 x intensity), 8 to 34.
    static int ribbonLineCount(double intensity);
    static void paint(QPainter &painter, const QSizeF &size, const AppTheme &theme, double time, double intensity);

Q_SIGNALS:
    void themeChanged();
    void timeChanged();
    void intensityChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override;

private:
    AppTheme *m_theme = nullptr;
    double m_time = 0.0;
    double m_intensity = 1.0;
};
