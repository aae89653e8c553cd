/*
 * Sets Qt's shared pixmap cache to the mode's budget.
 */
#include "core/startup/image_cache_budget.h"

#include <QPixmapCache>

void ImageCacheBudget::apply(bool lite)
{
    // The limit is in kilobytes: 49152 in lite mode, 102400 otherwise.
    QPixmapCache::setCacheLimit(int(bytesFor(lite) / 1024));
}
