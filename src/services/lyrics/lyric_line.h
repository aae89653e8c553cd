/*
 * Holds a plain value whose members Qt's meta-object system can read by property name without a
 * QObject.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One timed line of synced lyrics.
struct LyricLine {
    Q_GADGET
    Q_PROPERTY(qint64 timeMs MEMBER timeMs)
    Q_PROPERTY(QString text MEMBER text)

public:
    qint64 timeMs = 0;
    QString text;

    bool operator==(const LyricLine &other) const = default;
};

using LyricLines = QList<LyricLine>;
