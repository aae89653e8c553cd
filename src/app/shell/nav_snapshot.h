#pragma once

#include "core/records/nav_entry.h"
#include "app/store/app_navigation.h"

#include <QString>

#include <optional>

class AppStore;

// What the page area shows: a top-level page, the artist or release page on top of it (none with
// an empty stack), and the kind of navigation that led there, which picks the transition.
struct NavSnapshot
{
    AppPage page = AppPage::Explore;
    std::optional<NavEntry> top;
    NavKind kind = NavKind::Page;

    // The store's navigation state now.
    static NavSnapshot of(const AppStore &store);
};

// The identity of what a snapshot shows: the top entry's key ("artist:<source>:<id>",
// "release:<source>:<id>"), or the page's name with an empty stack. Navigations that keep the key
// (the now-playing overlay opening, a setting changing) move nothing on screen.
QString routeKey(const NavSnapshot &snapshot);
