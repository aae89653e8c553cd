#include "app/store/app_navigation.h"

#include <array>

namespace AppNav {

namespace {

constexpr std::array<std::pair<AppPage, const char *>, 7> PageNames{{
    {AppPage::Explore, "explore"},
    {AppPage::Trending, "trending"},
    {AppPage::Liked, "liked"},
    {AppPage::Recent, "recent"},
    {AppPage::Stats, "stats"},
    {AppPage::Library, "library"},
    {AppPage::Settings, "settings"},
}};

} // namespace

QString pageName(AppPage page)
{
    for (const auto &[value, name] : PageNames) {
        if (value == page)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("explore");
}

std::optional<AppPage> pageFromName(const QString &name)
{
    for (const auto &[value, text] : PageNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

QString navKindName(NavKind kind)
{
    switch (kind) {
    case NavKind::Page:
        return QStringLiteral("page");
    case NavKind::OpenArtist:
        return QStringLiteral("openArtist");
    case NavKind::BackFromArtist:
        return QStringLiteral("backFromArtist");
    case NavKind::OpenRelease:
        return QStringLiteral("openRelease");
    case NavKind::BackFromRelease:
        return QStringLiteral("backFromRelease");
    }
    return QStringLiteral("page");
}

} // namespace AppNav
