#pragma once

#include <QImage>

// The few filters the cover backdrops need, on the CPU: the images are tiny.
class ImageFilters
{
public:
    // A Gaussian blur of `sigma` pixels in both directions, mirroring the picture at its edges so
    // the rim does not darken. The result is ARGB32 premultiplied, of the same size.
    static QImage gaussianBlur(const QImage &image, double sigma);

    // The saturation colour matrix with the BT.709 luma weights on red, green and blue (opacity
    // unchanged, no offsets); 1 leaves the picture as it is, 0 makes it grey.
    static QImage saturated(const QImage &image, double saturation);
};
