#pragma once

#include <QColor>
#include <QImage>

// The accent colour of a cover: its most saturated bright colour, made light enough for dark text
// on it; a warm cream for grey covers and the app's gold when there are no pixels.
QColor coverAccentColour(const QImage &image);
