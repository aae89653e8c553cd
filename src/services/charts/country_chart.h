#pragma once

#include "core/records/track.h"

#include <QList>
#include <QString>

// One chart of the Trending page.
struct CountryChart {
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
