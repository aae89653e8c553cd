#include "ui/kit/theme/themes.h"

Themes::Themes(QObject *parent)
    : QObject(parent)
{
    installThemeFontFallbacks();
}

// The records are immutable; QML only needs non-const pointers to read their properties.
AppTheme *Themes::themeById(const QString &id) const
{
    return const_cast<AppTheme *>(::themeById(id));
}

AppThemeData Themes::buildAppTheme() const
{
    return ::buildAppTheme();
}

QList<AppTheme *> Themes::selectable() const
{
    QList<AppTheme *> themes;
    for (const AppTheme *theme : selectableThemes())
        themes.append(const_cast<AppTheme *>(theme));
    return themes;
}

AppTheme *Themes::privateSession() const
{
    return const_cast<AppTheme *>(privateSessionTheme());
}
