#pragma once

#include <QObject>
#include <QString>

// The choices of Your Library: which kinds of item it shows and in which order.
namespace LibraryView {
Q_NAMESPACE

enum class Kind { All, Playlists, Albums, Mine };
Q_ENUM_NS(Kind)

enum class Sort { Recent, Name, Creator };
Q_ENUM_NS(Sort)

// "All", "Playlists", "Albums", "Made by you".
QString kindLabel(Kind kind);
// The sort button's label: "Recent", "Name", "Creator".
QString sortLabel(Sort sort);
// The sort menu's label: "Recent", "Name (A–Z)", "Creator".
QString sortMenuLabel(Sort sort);

} // namespace LibraryView

using LibraryKind = LibraryView::Kind;
using LibrarySort = LibraryView::Sort;
