#pragma once

#include "core/records/collection.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class QQmlEngine;
class QJSEngine;

// The actions on a playlist or album of the user's library, as Your Library, the release page and
// the sidebar reach them: `LibraryMenus.showLibraryItemMenu(view, item, globalPos)`. The menus,
// the removal's confirmation, the way into the playlist editor and the folder dialogs; the changes
// go through the store (pins, folders) and the Spotify library (removal, saved albums), which save
// and notify. One lives in each engine, on the store of the engine's app context.
//
// Every step that waited (for a dialog, the permission prompt) goes on only while the view that
// started it still shows; the album menu's choice is carried out without that check.
class LibraryMenus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: QML would take it over create() and miss the engine's store.
    explicit LibraryMenus(AppStore *store, QObject *parent = nullptr);
    static LibraryMenus *create(QQmlEngine *engine, QJSEngine *);

    // The store it was made with, else the store of the engine that made it.
    AppStore *store() const;

    Q_INVOKABLE QVariantList playlistMenuEntries(const Collection &playlist) const;
    Q_INVOKABLE QVariantList albumMenuEntries(const Collection &album) const;

    // The playlist menu for a playlist, the album menu for an album, at a point in global
    // coordinates. Returns the menu, or null when the view is in no window.
    Q_INVOKABLE QObject *showLibraryItemMenu(QQuickItem *context, const Collection &item, const QPointF &globalPos);
    Q_INVOKABLE QObject *showPlaylistMenu(QQuickItem *context, const Collection &playlist, const QPointF &globalPos);
    // Carries out a menu's choice for the view that opened the menu.
    Q_INVOKABLE void choose(QQuickItem *context, const QString &value, const Collection &item, bool album);

    // The playlist editor for `playlist`, or for a new playlist when it is no collection.
    Q_INVOKABLE void openPlaylistEditor(QQuickItem *context, const QVariant &playlist = QVariant());
    Q_INVOKABLE void confirmPlaylistRemoval(QQuickItem *context, const Collection &playlist);
    Q_INVOKABLE void choosePlaylistFolder(QQuickItem *context, const Collection &item);
    // Your Library's folder actions: a new folder (which then opens), and a new name for one.
    Q_INVOKABLE void promptNewFolder(QQuickItem *context);
    Q_INVOKABLE void promptRenameFolder(QQuickItem *context, const QString &name);

    // The same steps as tasks that end when the step is over.
    QCoro::Task<void> editPlaylist(QPointer<QQuickItem> context, std::optional<Collection> playlist);
    QCoro::Task<void> removePlaylist(QPointer<QQuickItem> context, Collection playlist);
    QCoro::Task<void> moveToFolder(QPointer<QQuickItem> context, Collection item);
    // The trimmed name saved in the folder-name dialog; none when it was dismissed.
    static QCoro::Task<std::optional<QString>> askFolderName(QPointer<QQuickItem> context, QString title,
                                                             QString initial = QString());
    // The folder made (or the existing one of that name), opened in Your Library.
    QCoro::Task<std::optional<QString>> newFolder(QPointer<QQuickItem> context);
    QCoro::Task<void> renameFolder(QPointer<QQuickItem> context, QString name);
    // The album menu's "Remove from Your Library".
    QCoro::Task<void> removeAlbum(QPointer<QQuickItem> context, Collection album);

    static constexpr int FolderPickerWidth = 340;
    static constexpr int FolderNameWidth = 360;
    static constexpr int RemoveDialogWidth = 400;
    static constexpr int EditorWidth = 440;

private:
    QObject *showMenu(QQuickItem *context, const Collection &item, const QPointF &globalPos, bool album);
    QString signedInUserId() const;

    QPointer<AppStore> m_store;
    QQmlEngine *m_engine = nullptr;
};
