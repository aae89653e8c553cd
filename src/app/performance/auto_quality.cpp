#include "app/performance/auto_quality.h"

#include "platform/system/system_info.h"

Quality autoQuality()
{
    return autoQualityFor(SystemInfo::processorCount(), SystemInfo::totalMemoryGiB());
}

Quality autoQualityFor(int processors, std::optional<double> memoryGiB)
{
    const double memory = memoryGiB.value_or(8.0);
    if (processors < 3 || memory < 4.5)
        return Quality::Lite;
    if (processors > 4 && memory >= 6.5)
        return Quality::Full;
    return Quality::Balanced;
}
