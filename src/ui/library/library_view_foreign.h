#pragma once

#include "ui/library/library_view.h"

#include <QObject>
#include <QQmlEngine>

// Your Library's choices in QML: LibraryView.Albums, LibraryView.Name, ...
class LibraryViewForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LibraryView)
    QML_UNCREATABLE("LibraryView only names the kinds and sort orders of Your Library.")
    QML_EXTENDED_NAMESPACE(LibraryView)
};
