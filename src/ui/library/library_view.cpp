/*
 * Maps the kind and sort choices to the English labels the page shows.
 */
#include "ui/library/library_view.h"

namespace LibraryView {

QString kindLabel(Kind kind)
{
    switch (kind) {
    case Kind::All:
        return QStringLiteral("All");
    case Kind::Playlists:
        return QStringLiteral("Playlists");
    case Kind::Albums:
        return QStringLiteral("Albums");
    case Kind::Mine:
        return QStringLiteral("Made by you");
    }
    // Reached just by a value outside the enumerators, such as a cast int; it gives an empty
    // label.
    return QString();
}

QString sortLabel(Sort sort)
{
    switch (sort) {
    case Sort::Recent:
        return QStringLiteral("Recent");
    case Sort::Name:
        return QStringLiteral("Name");
    case Sort::Creator:
        return QStringLiteral("Creator");
    }
    return QString();
}

QString sortMenuLabel(Sort sort)
{
    // Name alone differs in the menu; the other orders share the button's label.
    return sort == Sort::Name ? QStringLiteral("Name (A\u2013Z)") : sortLabel(sort);
}

} // namespace LibraryView
