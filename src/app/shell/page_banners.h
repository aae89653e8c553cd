#pragma once

#include "app/shell/nav_snapshot.h"
#include "app/shell/page_open_scene.h"

#include <QColor>

#include <optional>

// The banners the shell plays: one per top-level page, the artist's autograph, the way back from
// an artist, and the private session switching on and off. Release pages slide instead.
class PageBanners
{
public:
    static constexpr int PageDurationMs = 1000;
    static constexpr int ArtistDurationMs = 2450;
    static constexpr int BackFromArtistDurationMs = 850;
    static constexpr int PrivateOnDurationMs = 1100;
    static constexpr int PrivateOffDurationMs = 950;

    static PageOpenScene forPage(AppPage page);
    // An artist without a colour of its own gets the app's accent.
    static PageOpenScene openArtist(const ArtistNavEntry &artist);
    static PageOpenScene backFromArtist(const std::optional<QColor> &backColour);
    static PageOpenScene privateSession(bool on);

    // The banner a navigation plays, by its kind; none while transitions are off, and none for
    // release pages.
    static std::optional<PageOpenScene> forNavigation(const NavSnapshot &snapshot,
                                                      const std::optional<QColor> &backColour, bool transitionsOn);

    // The app's accent, the colour of banners that have no colour of their own.
    static QColor accent() { return QColor(0xE2, 0xAB, 0x56); }
};
