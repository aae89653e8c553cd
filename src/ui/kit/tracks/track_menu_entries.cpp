/*
 * Builds the song menu as plain variant maps that QML can read. One method assembles the list from
 * the flags in Options, using small helpers for a row and for a divider. A second method runs the
 * same assembly and reduces it to short strings, so both share one order and one set of
 * conditions.
 */
#include "ui/kit/tracks/track_menu_entries.h"

QVariantMap TrackMenuEntries::menuEntry(const QString &value, const QString &icon, const QString &label,
                                        const QColor &colour)
{
    // An invalid colour, such as a default-constructed QColor, becomes DefaultColour, so the map
    // holds a valid one.
    return {{QStringLiteral("value"), value},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("label"), label},
            {QStringLiteral("colour"), colour.isValid() ? colour : DefaultColour},
            {QStringLiteral("divider"), false}};
}

QVariantMap TrackMenuEntries::divider()
{
    // This map has no "value" key, so readers must test "divider" before they use the value.
    return {{QStringLiteral("divider"), true}, {QStringLiteral("height"), 8}};
}

QVariantList TrackMenuEntries::entries(const Options &options)
{
    QVariantList list{
        menuEntry(QStringLiteral("next"), QStringLiteral("playlist-play"), QStringLiteral("Play Next")),
        menuEntry(QStringLiteral("queue"), QStringLiteral("queue"), QStringLiteral("Add to Queue")),
        menuEntry(QStringLiteral("radio"), QStringLiteral("radio"), QStringLiteral("Start Song Radio")),
        divider(),
    };
    if (options.spotifyConnected)
        list << menuEntry(QStringLiteral("add"), QStringLiteral("playlist-add"), QStringLiteral("Add to Playlist\u2026"));
    if (options.canRemove) {
        list << menuEntry(QStringLiteral("remove"), QStringLiteral("remove-circle"),
                          QStringLiteral("Remove from This Playlist"), DestructiveColour);
    }
    // Both states share the value "like", as the choice is a toggle; just the icon and label tell
    // them apart.
    list << (options.liked ? menuEntry(QStringLiteral("like"), QStringLiteral("heart"), QStringLiteral("Unlike"))
                           : menuEntry(QStringLiteral("like"), QStringLiteral("heart-outline"), QStringLiteral("Like")));
    list << menuEntry(QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("Copy Song Link"));
    if (options.allowNotInterested)
        list << menuEntry(QStringLiteral("hide"), QStringLiteral("do-not-disturb"), QStringLiteral("Not Interested"));
    return list;
}

QStringList TrackMenuEntries::values(const Options &options)
{
    QStringList result;
    for (const QVariant &entry : entries(options)) {
        const QVariantMap map = entry.toMap();
        // With every option false this yields next, queue, radio, -, like, link.
        result << (map.value(QStringLiteral("divider")).toBool() ? QStringLiteral("-")
                                                                 : map.value(QStringLiteral("value")).toString());
    }
    return result;
}
