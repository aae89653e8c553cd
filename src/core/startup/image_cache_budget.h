#pragma once

#include <QtGlobal>

// How much memory decoded images may keep: less in lite mode.
class ImageCacheBudget
{
public:
    static constexpr qint64 LiteBytes = 48LL * 1024 * 1024;
    static constexpr qint64 NormalBytes = 100LL * 1024 * 1024;

    static qint64 bytesFor(bool lite) { return lite ? LiteBytes : NormalBytes; }
    // Sets the process's image cache to the budget of the mode.
    static void apply(bool lite);
};
