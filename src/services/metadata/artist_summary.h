#pragma once

#include <QString>

// An artist's biography for the artist page.
struct ArtistSummary {
    QString extract;
    QString pageUrl; // the encyclopedia page, or empty
};
