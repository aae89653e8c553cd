/*
 * Derives a song's bars from its id alone, reading no audio: the id is hashed to a seed, and each
 * bar takes two draws from the generator it starts.
 */
#include "ui/nowplaying/waveform_heights.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// FNV-1a over the id's UTF-16 units: the same on every run, unlike qHash.
quint32 idHash(const QString &id)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : id) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

void WaveformHeights::setTrackId(const QString &id)
{
    if (id == m_trackId)
        return;
    m_trackId = id;
    m_heights = forTrack(id);
    Q_EMIT heightsChanged();
}

QList<double> WaveformHeights::forTrack(const QString &trackId)
{
    std::mt19937 generator(idHash(trackId));
    // Dividing by 2^32 gives 0 up to but not including 1. The standard fixes mt19937's output but
    // not that of its distributions, so this keeps the bars equal across libraries.
    const auto uniform = [&generator] { return generator() / 4294967296.0; };
    QList<double> heights;
    heights.reserve(BarCount);
    double level = 0.5;
    for (int i = 0; i < BarCount; ++i) {
        const double u1 = uniform();
        const double u2 = uniform();
        level = std::clamp(level + (u1 - 0.5) * 0.45, 0.15, 1.0);
        const double shape = 0.55 + 0.45 * std::sin(M_PI * i / BarCount);
        // The sine makes the middle bars taller than the ends. With level at least 0.15 and shape
        // at least 0.55, a bar stays between about 0.19 and 1.
        heights.append((0.82 * level * shape + 0.18) * (0.75 + 0.25 * u2));
    }
    return heights;
}
