#pragma once

#include <QString>

// What the updater is doing, in the order the updates card knows them.
enum class UpdateStatus { idle, checking, upToDate, downloading, ready, failed };

// "UpdateStatus." and the value's name.
QString updateStatusText(UpdateStatus status);
