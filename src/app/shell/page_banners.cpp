#include "app/shell/page_banners.h"

namespace {

const QString NowOpening = QStringLiteral("NOW OPENING");

PageOpenScene scene(const QString &style, const QString &title, QColor color, QColor accent, int durationMs,
                    const QString &caption = NowOpening, double coverEnd = 0.46, double revealStart = 0.54)
{
    return PageOpenScene{style, title, color, accent, durationMs, coverEnd, revealStart, caption};
}

} // namespace

PageOpenScene PageBanners::forPage(AppPage page)
{
    const auto ripple = [](const QString &title, QRgb a, QRgb b) {
        return scene(QStringLiteral("ripple"), title, QColor(a), QColor(b), PageDurationMs);
    };
    switch (page) {
    case AppPage::Explore:
        return scene(QStringLiteral("halo"), QStringLiteral("Explore"), QColor(0xD9906C), QColor(0xE8B45F), PageDurationMs);
    case AppPage::Trending:
        return scene(QStringLiteral("vinyl"), QStringLiteral("Trending"), QColor(0x70A18D), QColor(0xB7D66A), PageDurationMs);
    case AppPage::Liked:
        return ripple(QStringLiteral("Liked songs"), 0xC77D91, 0xE6A3B5);
    case AppPage::Recent:
        return ripple(QStringLiteral("Recently played"), 0x6FA3C7, 0xA9C8E0);
    case AppPage::Stats:
        return ripple(QStringLiteral("Your stats"), 0xD9707A, 0x8E7CC3);
    case AppPage::Library:
        return ripple(QStringLiteral("Your Library"), 0x8E7CC3, 0xE2AB56);
    case AppPage::Settings:
        return ripple(QStringLiteral("Settings"), 0x9C8B7A, 0xD9B98A);
    }
    return ripple(QStringLiteral("Settings"), 0x9C8B7A, 0xD9B98A);
}

PageOpenScene PageBanners::openArtist(const ArtistNavEntry &artist)
{
    return scene(QStringLiteral("autograph"), artist.name, artist.colour.value_or(accent()), QColor(0xE8C27A),
                 ArtistDurationMs, NowOpening, 0.27, 0.79);
}

PageOpenScene PageBanners::backFromArtist(const std::optional<QColor> &backColour)
{
    const QColor colour = backColour && backColour->isValid() ? *backColour : accent();
    return scene(QStringLiteral("ripple"), QString(), colour, colour, BackFromArtistDurationMs);
}

PageOpenScene PageBanners::privateSession(bool on)
{
    if (on)
        return scene(QStringLiteral("ripple"), QStringLiteral("Private session"), QColor(0x4B3F9E), QColor(0x8E7CE0),
                     PrivateOnDurationMs, QStringLiteral("SWITCHING ON"));
    return scene(QStringLiteral("ripple"), QStringLiteral("Private session"), accent(), accent(), PrivateOffDurationMs,
                 QStringLiteral("SWITCHING OFF"));
}

std::optional<PageOpenScene> PageBanners::forNavigation(const NavSnapshot &snapshot,
                                                        const std::optional<QColor> &backColour, bool transitionsOn)
{
    if (!transitionsOn)
        return std::nullopt;
    switch (snapshot.kind) {
    case NavKind::Page:
        return forPage(snapshot.page);
    case NavKind::OpenArtist:
        if (snapshot.top) {
            if (const auto *artist = std::get_if<ArtistNavEntry>(&*snapshot.top))
                return openArtist(*artist);
        }
        return std::nullopt;
    case NavKind::BackFromArtist:
        return backFromArtist(backColour);
    case NavKind::OpenRelease:
    case NavKind::BackFromRelease:
        return std::nullopt;
    }
    return std::nullopt;
}
