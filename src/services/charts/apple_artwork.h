#pragma once

#include <QString>

// Apple's artwork addresses (RSS feeds, the legacy iTunes feeds, iTunes search and lookup) name
// the picture's size in their last part: "100x100bb.jpg", a non-square "100x99bb.jpg", the older
// "….100x100-75.jpg". Apple's image service draws any size asked for there, so one rule serves
// every size the app shows.
namespace AppleArtwork {

// `url` with its final size part asking for `pixels` x `pixels`: the "<w>x<h>" of a last
// "<w>x<h>[crop code][-quality].<ending>" becomes "<pixels>x<pixels>", the crop code ("bb") and
// the quality ("-75") stay as Apple wrote them, and the ending becomes `ending` (kept when
// empty). An address without a final size part is given back as it is.
QString resized(const QString &url, int pixels, const QString &ending = QString());

} // namespace AppleArtwork
