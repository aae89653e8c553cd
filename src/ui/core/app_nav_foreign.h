#pragma once

#include "core/store/app_navigation.h"

#include <QQmlEngine>

// AppNav's enumerations in QML: AppNav.Trending, AppNav.OpenArtist, ...
struct AppNavForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(AppNav)
    QML_UNCREATABLE("AppNav only names pages and navigation kinds.")
    QML_EXTENDED_NAMESPACE(AppNav)
};
