/*
 * Builds the fixed set of page themes on first use and looks them up. The public functions all
 * read one static table, so a theme has the same address on every call. The private-session theme
 * sits outside the selectable list, which keeps it out of themeById's search.
 */
#include "ui/kit/theme/app_theme.h"

#include <QQmlEngine>

AppTheme::AppTheme(const QString &id, const QString &name, QRgb baseColour, const QList<QRgb> &palette, bool ribbons)
    : m_id(id)
    , m_name(name)
    , m_baseColour(QColor::fromRgba(baseColour))
    , m_ribbons(ribbons)
{
    // The values are read as 0xAARRGGBB, alpha included, so a colour written without its leading
    // FF would come out transparent.
    for (QRgb colour : palette)
        m_palette.append(QColor::fromRgba(colour));
    // Shared by every engine for the life of the process: QML must never take them over.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

namespace {

struct ThemeTable {
    QList<const AppTheme *> selectable;
    const AppTheme *privateSession;
};

// The first caller builds the static, once, even when several threads arrive together. Nothing
// here deletes the themes, so pointers to them outlast every view.
const ThemeTable &table()
{
    static const ThemeTable themes = [] {
        ThemeTable t;
        // Order matters: selectableThemes() hands out this list as it stands, and its first entry
        // is the one themeById falls back to.
        t.selectable = {
            new AppTheme(QStringLiteral("daybreak"), QStringLiteral("Daybreak"), 0xFFFBF7F1,
                         {0xFFFFD2B6, 0xFFFFEABC, 0xFFFACCD6, 0xFFDBD3F6, 0xFFFCC49E}, true),
            new AppTheme(QStringLiteral("blush"), QStringLiteral("Blush"), 0xFFFCF6F7,
                         {0xFFF8C6D5, 0xFFFFDDD4, 0xFFEACBEC, 0xFFFFEBE1, 0xFFF3B8C9}, true),
            new AppTheme(QStringLiteral("meadow"), QStringLiteral("Meadow"), 0xFFF6FAF5,
                         {0xFFCCE7CC, 0xFFE8F3D2, 0xFFC3E1DE, 0xFFF0EBCC, 0xFFD5EBBC}, true),
            new AppTheme(QStringLiteral("tide"), QStringLiteral("Tide"), 0xFFF5F9FC,
                         {0xFFC2DDF8, 0xFFCCEDF0, 0xFFDBD5F8, 0xFFE7F3FC, 0xFFB6D2F0}, true),
            new AppTheme(QStringLiteral("dusk"), QStringLiteral("Dusk"), 0xFFF9F6FC,
                         {0xFFDDD1F8, 0xFFF7D1E7, 0xFFCCD5FA, 0xFFEFE1FA, 0xFFE3C7F0}, true),
            new AppTheme(QStringLiteral("ember"), QStringLiteral("Ember"), 0xFFFCF6F0,
                         {0xFFFCC6A6, 0xFFFFDFBC, 0xFFF6B6A8, 0xFFFFEBD4, 0xFFF0BC94}, true),
            new AppTheme(QStringLiteral("soft"), QStringLiteral("Soft"), 0xFFFDFAF4, {0xFFF3EADD}, false),
            new AppTheme(QStringLiteral("classic"), QStringLiteral("Classic"), 0xFFFBF8F1, {}, false),
        };
        t.privateSession = new AppTheme(QStringLiteral("private"), QStringLiteral("Private session"), 0xFFE9E5F5,
                                        {0xFFB7AEEB, 0xFFCBB7EE, 0xFFA9BDEA, 0xFFD3B2E2, 0xFFDCD5F4}, true);
        return t;
    }();
    return themes;
}

} // namespace

const QList<const AppTheme *> &selectableThemes()
{
    return table().selectable;
}

const AppTheme *privateSessionTheme()
{
    return table().privateSession;
}

const AppTheme *themeById(const QString &id)
{
    for (const AppTheme *theme : table().selectable) {
        if (theme->id() == id)
            return theme;
    }
    // Relies on the list not being empty, since first() needs an element to return.
    return table().selectable.first();
}
