#pragma once

#include "app/store/app_navigation.h"

#include <QObject>
#include <QQmlEngine>

// AppNav's enumerations in QML: AppNav.Trending, AppNav.OpenArtist, ...
class AppNavForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppNav)
    QML_UNCREATABLE("AppNav only names pages and navigation kinds.")
    QML_EXTENDED_NAMESPACE(AppNav)
};
