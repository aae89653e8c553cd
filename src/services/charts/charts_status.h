#pragma once

#include <QString>

// The load state of the Trending page's charts.
enum class ChartsStatus { idle, loading, ready, error };

// "ChartsStatus." followed by the value's name.
QString chartsStatusText(ChartsStatus status);
