#pragma once

#include "core/records/artist.h"
#include "core/records/listen_event.h"
#include "services/metadata/artist_summary.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The "About" block's content: the biography (the artist's own, else the encyclopedia's summary),
// the address of the summary's page, and the stat chips, the last of them the user's own plays of
// the artist on this computer.
struct ArtistAbout
{
    struct Chip {
        QString icon;
        QString value;
        QString label;
        bool compact = false;
    };

    // The bio's "More" link shows above this many UTF-16 code units; two columns need more than
    // the second, on a page wider than 820 px.
    static constexpr int MoreLinkAfter = 320;
    static constexpr int TwoColumnsAfter = 380;

    QString bio;
    // Empty when the artist has a bio of its own or there is no summary.
    QString wikiAddress;
    QList<Chip> chips;

    static ArtistAbout build(const Artist &artist, const std::optional<ArtistSummary> &summary,
                             const QList<ListenEvent> &history);

    bool hasMoreLink() const { return bio.size() > MoreLinkAfter; }
    bool twoColumnsAt(double width) const { return width > 820 && bio.size() > TwoColumnsAfter; }
    // Each chip as {icon, value, label, compact}.
    QVariantList chipMaps() const;
};
