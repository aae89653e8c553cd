#pragma once

#include "app/shell/page_open_scene.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// The artist page's banner: ink spreads from the clicked point until it covers the window, a
// glowing pen writes the artist's name across it with an underline swash, and the ink curtain
// lifts away with the name, showing the artist page put underneath. It draws its own label and
// never the caption block of the other banners.
class AutographScenePainter
{
public:
    // One artist's name as drawn: the fitted font, its box, and its soft gold shadow.
    struct NameLayout {
        QString text;
        QFont font;
        double width = 0;
        double height = 0;
        double baseline = 0; // from the box's top
        bool script = false;
        QImage shadow; // the box grown by ShadowMargin on every side
    };
    static constexpr int ShadowMargin = 12;

    // p is the run's progress, a and b its cover and reveal progress; origin is where the ink starts.
    static void paint(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p, double a, double b,
                      const QPointF &origin);

    // The name fitted into maxWidth: script letters for Latin names, bold sans for every other
    // script, shrunk by 10 % steps to fit but never below about 28 px. Made once per name and
    // rounded width, then kept for the run.
    static const NameLayout &artistNameLayout(const QString &name, double maxWidth);
    static int cachedNameLayouts();

    static void paintPenTip(QPainter &painter, const QPointF &point, bool small = false);
};
