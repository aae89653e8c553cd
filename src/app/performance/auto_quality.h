#pragma once

#include "app/performance/quality.h"

#include <optional>

// The mode a new installation starts with, from the processors and the installed memory (8 GiB
// assumed when the memory cannot be read).
Quality autoQuality();
Quality autoQualityFor(int processors, std::optional<double> memoryGiB);
