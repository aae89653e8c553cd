#pragma once

#include <QColor>
#include <QString>

// One page-opening banner: how it is drawn ("halo", "vinyl", "ripple", "piano" or "autograph";
// any other style draws only its caption block), its texts and colours, and its timeline. The
// banner covers the whole window from coverEnd to revealStart (fractions of the run); the page
// behind it changes in that stretch.
struct PageOpenScene
{
    QString style;
    QString title;
    QColor color;
    QColor accent;
    int durationMs = 1000;
    double coverEnd = 0.46;
    double revealStart = 0.54;
    QString caption;

    bool operator==(const PageOpenScene &other) const = default;
};
