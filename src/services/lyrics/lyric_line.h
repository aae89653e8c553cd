#pragma once

#include <QList>
#include <QString>

// One timed line of synced lyrics.
struct LyricLine {
    qint64 timeMs = 0;
    QString text;

    bool operator==(const LyricLine &other) const = default;
};

using LyricLines = QList<LyricLine>;
