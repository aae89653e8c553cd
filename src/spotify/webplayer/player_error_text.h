#pragma once

#include <QString>

// The sentence the user sees for a playback error the web player page reported.
QString playerErrorText(const QString &message);
