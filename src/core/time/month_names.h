#pragma once

#include <QString>

// The three-letter English name of a month (1 is "Jan", 12 is "Dec") that the app's dates are
// written with, whatever the system's language; empty outside 1 to 12.
QString monthAbbreviation(int month);
