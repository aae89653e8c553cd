#pragma once

#include "core/records/track.h"

#include <QList>
#include <QObject>
#include <QString>

// One chart of the Trending page.
struct CountryChart {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QList<Track> songs MEMBER songs)

public:
    // A two-letter country code, "spotify" for the global chart, "community" for Audius.
    QString code;
    QString name;
    QList<Track> songs; // in chart order
};

// A country of the charts table.
struct ChartCountry {
    QString code;
    QString name;
};
