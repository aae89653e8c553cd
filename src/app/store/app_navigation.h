#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The shell's top-level pages and the kinds of navigation that pick a page transition.
namespace AppNav {
Q_NAMESPACE

enum class AppPage { Explore, Trending, Liked, Recent, Stats, Library, Settings };
Q_ENUM_NS(AppPage)

enum class NavKind { Page, OpenArtist, BackFromArtist, OpenRelease, BackFromRelease };
Q_ENUM_NS(NavKind)

// The stored names: "explore", "trending", ... and "page", "openArtist", ...
QString pageName(AppPage page);
std::optional<AppPage> pageFromName(const QString &name);
QString navKindName(NavKind kind);

} // namespace AppNav

using AppNav::AppPage;
using AppNav::NavKind;
