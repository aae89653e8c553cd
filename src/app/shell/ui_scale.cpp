#include "app/shell/ui_scale.h"

#include <algorithm>

double UiScale::factorFor(const QSizeF &window)
{
    if (window.width() <= 0 || window.height() <= 0)
        return 1.0;
    const double scale = std::min({window.width() / ReferenceWidth, window.height() / ReferenceHeight, 1.0});
    return std::clamp(scale, MinimumScale, 1.0);
}

QSizeF UiScale::virtualSizeFor(const QSizeF &window)
{
    const double scale = factorFor(window);
    return {window.width() / scale, window.height() / scale};
}
