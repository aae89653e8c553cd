/*
 * Blurs and saturates small pictures pixel by pixel and returns new ones, leaving the input as it
 * was. The blur works on premultiplied colour in two passes, along rows and then columns, with one
 * normalised kernel for both. The saturation works on plain colour, as its matrix mixes the
 * channels.
 */
#include "ui/kit/covers/image_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Index into 0..n-1, mirrored at both ends (..., 2, 1, 0, 1, 2, ...).
int mirrored(int i, int n)
{
    // The period below would be 0 for a single pixel, and the remainder by it undefined.
    if (n == 1)
        return 0;
    // For n = 4 the period is 6: index 4 folds back to 6 - 4 = 2, and -1 becomes 5 and then 1. The
    // edge pixel itself is not repeated.
    const int period = 2 * (n - 1);
    i %= period;
    if (i < 0)
        i += period;
    return i < n ? i : period - i;
}

std::vector<float> kernelFor(double sigma)
{
    // Three sigmas to each side hold nearly all of the curve: 3.2 gives ceil(9.6) = 10, so 21
    // weights.
    const int radius = std::max(1, int(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double weight = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[i + radius] = float(weight);
        sum += weight;
    }
    // Dividing by the sum makes the weights add up to 1, so the cut-off tails do not darken the
    // picture.
    for (float &weight : kernel)
        weight = float(weight / sum);
    return kernel;
}

} // namespace

QImage ImageFilters::gaussianBlur(const QImage &image, double sigma)
{
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Written as a negation so that a sigma that is no number also returns the picture unblurred.
    if (source.isNull() || !(sigma > 0))
        return source;
    const int w = source.width();
    const int h = source.height();
    const std::vector<float> kernel = kernelFor(sigma);
    const int radius = int(kernel.size() / 2);

    // Four float channels a pixel, blurred along rows and then along columns.
    std::vector<float> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float *p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = qAlpha(line[x]);
            p[1] = qRed(line[x]);
            p[2] = qGreen(line[x]);
            p[3] = qBlue(line[x]);
        }
    }
    // The column pass reads this buffer, not `pixels`, so both directions add up. With radius 10,
    // two passes read 21 + 21 = 42 samples a pixel where a single square one would read 441.
    std::vector<float> pass(pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const float *p = &pixels[(size_t(y) * w + mirrored(x + k, w)) * 4];
                const float weight = kernel[k + radius];
                for (int c = 0; c < 4; ++c)
                    sum[c] += weight * p[c];
            }
            std::copy(sum, sum + 4, &pass[(size_t(y) * w + x) * 4]);
        }
    }
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const float *p = &pass[(size_t(mirrored(y + k, h)) * w + x) * 4];
                const float weight = kernel[k + radius];
                for (int c = 0; c < 4; ++c)
                    sum[c] += weight * p[c];
            }
            const auto channel = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
            const int alpha = channel(sum[0]);
            // A premultiplied colour may not exceed its alpha. Float error can push the two sums
            // to either side of a half, say 127.5001 and 127.4999, which round to 128 and 127; the
            // minimum brings the colour back to 127.
            line[x] = qRgba(std::min(channel(sum[1]), alpha), std::min(channel(sum[2]), alpha),
                            std::min(channel(sum[3]), alpha), alpha);
        }
    }
    return result;
}

QImage ImageFilters::saturated(const QImage &image, double s)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // The three parts add up to 1 - s, so each matrix row sums to 1 and greys stay as they are.
    // With s = 0, pure red gives 0.2126 * 255, rounded to 54, in all three channels.
    const double lr = 0.2126 * (1 - s);
    const double lg = 0.7152 * (1 - s);
    const double lb = 0.0722 * (1 - s);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const double r = qRed(line[x]);
            const double g = qGreen(line[x]);
            const double b = qBlue(line[x]);
            // Above s = 1 results leave the range: at s = 2 pure red comes to about 456, -54 and
            // -54, clamped to 255, 0 and 0.
            const auto channel = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
            line[x] = qRgba(channel((lr + s) * r + lg * g + lb * b), channel(lr * r + (lg + s) * g + lb * b),
                            channel(lr * r + lg * g + (lb + s) * b), qAlpha(line[x]));
        }
    }
    return result;
}
