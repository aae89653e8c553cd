#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The entries of a song's context menu, in order, for what the app knows at the moment it opens.
class TrackMenuEntries
{
public:
    static inline const QColor DefaultColour = QColor(0x29, 0x28, 0x22);
    static inline const QColor DestructiveColour = QColor(0xC9, 0x60, 0x4F);

    struct Options
    {
        bool spotifyConnected = false;
        bool canRemove = false;
        bool allowNotInterested = false;
        bool liked = false;
    };

    // One entry of a pop-up menu: {value, icon, label, colour}.
    static QVariantMap menuEntry(const QString &value, const QString &icon, const QString &label,
                                 const QColor &colour = DefaultColour);
    // A divider between groups: {divider: true, height}.
    static QVariantMap divider();

    static QVariantList entries(const Options &options);
    // The values of entries(), a divider as "-".
    static QStringList values(const Options &options);
};
