/*
 * Offers the process-wide themes and toolkit look to QML as a singleton that holds no data itself.
 * Its constructor installs the font fallbacks, so they are in place before QML reads anything
 * through it.
 */
#pragma once

#include "ui/kit/theme/app_theme.h"
#include "ui/kit/theme/app_theme_data.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The themes as QML sees them: `Themes.themeById(id)`, `Themes.selectableThemes`,
// `Themes.privateSessionTheme` and `Themes.buildAppTheme()`.
class Themes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<AppTheme *> selectableThemes READ selectable CONSTANT)
    Q_PROPERTY(AppTheme *privateSessionTheme READ privateSession CONSTANT)

public:
    explicit Themes(QObject *parent = nullptr);

    Q_INVOKABLE AppTheme *themeById(const QString &id) const;
    Q_INVOKABLE AppThemeData buildAppTheme() const;

    // Builds a new list on each call, but the pointers in it are the same shared themes, so
    // comparing by identity still works.
    QList<AppTheme *> selectable() const;
    AppTheme *privateSession() const;
};
