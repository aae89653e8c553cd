#pragma once

#include <QSizeF>

// The whole UI is drawn smaller on windows below the size it was laid out for, instead of
// cramping it: the views see a larger virtual window that is then scaled down to fit.
class UiScale
{
public:
    static constexpr double ReferenceWidth = 1280.0;
    static constexpr double ReferenceHeight = 780.0;
    static constexpr double MinimumScale = 0.6;

    // 1 for a window at least as large as the reference in both directions.
    static double factorFor(const QSizeF &window);
    // The window size the views see at that scale.
    static QSizeF virtualSizeFor(const QSizeF &window);
};
