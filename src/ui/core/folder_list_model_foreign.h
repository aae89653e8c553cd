#pragma once

#include "app/store/folder_list_model.h"

#include <QQmlEngine>

// The folder list is made in C++ only; QML reads it as a model.
struct FolderListModelForeign
{
    Q_GADGET
    QML_FOREIGN(FolderListModel)
    QML_NAMED_ELEMENT(FolderListModel)
    QML_UNCREATABLE("The folder list comes from the AppStore.")
};
