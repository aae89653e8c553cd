#pragma once

#include <QString>

// The folder under which the app keeps its data folder: $APPDATA when set (tests point it at a
// temporary folder), else the XDG data folder, else HOME, else the temporary folder. The host keys
// its single-instance rule on it, so two users or two test folders never share one instance.
QString appDataBasePath();
