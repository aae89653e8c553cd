/*
 * Opens the library's menus and carries out the row that was chosen. showMenu() builds the rows
 * from the store's state at that moment, and choose() maps a row's value to a direct store call or
 * to a coroutine started through UiTaskGuard. The coroutines wait for a permission prompt, a
 * dialog or a request, and hold the view and the store in QPointers because both can go away
 * meanwhile. The folder dialogs hand their result back through a DialogAnswer that lives in the
 * waiting coroutine.
 */
#include "library_menus.h"

#include "dialog_answer.h"
#include "library_menu_entries.h"
#include "release_dialogs.h"

#include "app/store/app_store.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/core/app_context.h"
#include "ui/kit/env/ui_task_guard.h"
#include "ui/kit/popups/overlay_layer.h"
#include "ui/kit/popups/popups.h"

#include <QQmlEngine>

namespace {

// The closing space matters: removeAlbum() appends the service's message directly to this text.
const QString LibraryChangeFailed = QStringLiteral("Couldn\u2019t change your library. ");

// The dialogs are opened outside the coroutines: braced maps do not build inside them (g++ 12).
QObject *openEditor(QQuickItem *context, const std::optional<Collection> &playlist)
{
    // The dialog gets a Collection in both cases. For a new playlist it is a blank one, and isNew
    // is what tells it from a playlist to edit.
    return ReleaseDialogs::open(context, QStringLiteral("PlaylistEditorDialog.qml"),
                                {{QStringLiteral("playlist"), QVariant::fromValue(playlist.value_or(Collection()))},
                                 {QStringLiteral("isNew"), !playlist.has_value()}},
                                {{QStringLiteral("fixedWidth"), LibraryMenus::EditorWidth}});
}

QObject *openRemoval(QQuickItem *context, const Collection &playlist)
{
    // The dialog receives the playlist itself, because removePlaylist() makes no change after it
    // closes.
    return ReleaseDialogs::open(context, QStringLiteral("RemovePlaylistDialog.qml"),
                                {{QStringLiteral("playlist"), QVariant::fromValue(playlist)}},
                                {{QStringLiteral("fixedWidth"), LibraryMenus::RemoveDialogWidth}});
}

// The dialog writes its result through `answer`, a bare pointer, so the caller must keep that
// object alive until the dialog has closed.
QObject *openFolderPicker(QQuickItem *context, const Collection &item, const std::optional<QString> &current,
                          DialogAnswer *answer)
{
    // An item in no folder gives an empty currentFolder and inFolder false; one in "Mix" gives
    // "Mix" and true.
    return ReleaseDialogs::open(context, QStringLiteral("FolderPickerDialog.qml"),
                                {{QStringLiteral("item"), QVariant::fromValue(item)},
                                 {QStringLiteral("currentFolder"), current.value_or(QString())},
                                 {QStringLiteral("inFolder"), current.has_value()},
                                 {QStringLiteral("answer"), QVariant::fromValue(answer)}},
                                {{QStringLiteral("fixedWidth"), LibraryMenus::FolderPickerWidth}});
}

QObject *openFolderName(QQuickItem *context, const QString &title, const QString &initial, DialogAnswer *answer)
{
    return ReleaseDialogs::open(context, QStringLiteral("FolderNameDialog.qml"),
                                {{QStringLiteral("title"), title},
                                 {QStringLiteral("initialText"), initial},
                                 {QStringLiteral("answer"), QVariant::fromValue(answer)}},
                                {{QStringLiteral("fixedWidth"), LibraryMenus::FolderNameWidth}});
}

} // namespace

// Made this way, m_engine stays null, so store() gives the passed store, or null once that store
// is destroyed.
LibraryMenus::LibraryMenus(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

LibraryMenus *LibraryMenus::create(QQmlEngine *engine, QJSEngine *)
{
    // The null store sends store() to the engine's context. The engine is also the parent, so this
    // object does not outlive the engine that m_engine points to.
    auto *menus = new LibraryMenus(nullptr, engine);
    menus->m_engine = engine;
    return menus;
}

AppStore *LibraryMenus::store() const
{
    if (m_store)
        return m_store;
    // Looked up on each call and not kept, so callers have to expect null here.
    return m_engine ? AppContext::of(*m_engine).store() : nullptr;
}

QString LibraryMenus::signedInUserId() const
{
    // Each link may be missing: store, account or profile. The result is then an empty id, with
    // which isOwnPlaylist() accepts only a playlist that has no owner.
    const AppStore *s = store();
    const SpotifyAccountInterface *account = s ? s->spotifyAccount() : nullptr;
    const std::optional<SpotifyProfile> profile = account ? account->profile() : std::nullopt;
    return profile ? profile->id : QString();
}

QVariantList LibraryMenus::playlistMenuEntries(const Collection &playlist) const
{
    // Without a store the facts keep their false defaults. A playlist owned by "u1" then gets
    // Open, Pin to Top, Move to Folder, New Playlist, the divider and Remove from Your Library.
    const AppStore *s = store();
    LibraryMenuEntries::PlaylistFacts facts;
    if (s) {
        const SpotifyClientInterface *client = s->spotifyClient();
        facts.editable = client && client->isEditablePlaylist(playlist);
        facts.pinned = s->isPinned(playlist.id);
        facts.inFolder = s->folderOf(playlist.id).has_value();
    }
    // Outside the store check on purpose of the result: ownership is still worked out without a
    // store, as signedInUserId() copes with a null one.
    facts.own = LibraryMenuEntries::isOwnPlaylist(playlist, signedInUserId());
    return LibraryMenuEntries::playlistEntries(facts);
}

QVariantList LibraryMenus::albumMenuEntries(const Collection &album) const
{
    const AppStore *s = store();
    return LibraryMenuEntries::albumEntries(s && s->isPinned(album.id));
}

QObject *LibraryMenus::showLibraryItemMenu(QQuickItem *context, const Collection &item, const QPointF &globalPos)
{
    return showMenu(context, item, globalPos, item.isAlbum);
}

QObject *LibraryMenus::showPlaylistMenu(QQuickItem *context, const Collection &playlist, const QPointF &globalPos)
{
    // Passes false whatever item.isAlbum says, unlike showLibraryItemMenu(), which lets the item
    // decide.
    return showMenu(context, playlist, globalPos, false);
}

QObject *LibraryMenus::showMenu(QQuickItem *context, const Collection &item, const QPointF &globalPos, bool album)
{
    // Has to come first: the overlay layer looked up from the view is used below without a null
    // check.
    if (!ReleaseDialogs::mounted(context))
        return nullptr;
    // The menu shows in the overlay layer, which the root view may scale.
    const QPointF point = OverlayLayer::of(context)->mapFromGlobal(globalPos);
    // The album flag travels with the item and must come back unchanged to choose(), which reads
    // the value against that menu's own set of rows.
    return Popups::openOverlayFrom(context, QUrl(QStringLiteral("qrc:/Tallowen/Release/LibraryMenu.qml")),
                                   {{QStringLiteral("caller"), QVariant::fromValue(context)},
                                    {QStringLiteral("item"), QVariant::fromValue(item)},
                                    {QStringLiteral("album"), album},
                                    {QStringLiteral("entries"), album ? albumMenuEntries(item) : playlistMenuEntries(item)},
                                    {QStringLiteral("anchorX"), point.x()},
                                    {QStringLiteral("anchorY"), point.y()}});
}

// The two menus have separate value sets. "remove" with album false, or "delete" with album true,
// matches no branch and does nothing.
void LibraryMenus::choose(QQuickItem *context, const QString &value, const Collection &item, bool album)
{
    AppStore *s = store();
    if (!s)
        return;
    // The tasks take a QPointer because the view may be destroyed while they wait; it then reads
    // as null.
    const QPointer<QQuickItem> view(context);
    if (album) {
        if (value == QLatin1String("open"))
            s->openRelease(item);
        else if (value == QLatin1String("pin"))
            s->togglePin(item.id);
        else if (value == QLatin1String("remove"))
            UiTaskGuard::start(removeAlbum(view, item), QStringLiteral("Removing an album from the library"));
        return;
    }
    // Applies to all playlist rows, so even "open" and "pin", which need no dialog, are dropped
    // once the view no longer shows.
    if (!ReleaseDialogs::mounted(view))
        return;
    if (value == QLatin1String("open"))
        s->openRelease(item);
    else if (value == QLatin1String("edit"))
        UiTaskGuard::start(editPlaylist(view, item), QStringLiteral("Editing a playlist"));
    else if (value == QLatin1String("pin"))
        s->togglePin(item.id);
    else if (value == QLatin1String("folder"))
        UiTaskGuard::start(moveToFolder(view, item), QStringLiteral("Moving a playlist to a folder"));
    else if (value == QLatin1String("new"))
        UiTaskGuard::start(editPlaylist(view, std::nullopt), QStringLiteral("Making a playlist"));
    else if (value == QLatin1String("delete"))
        UiTaskGuard::start(removePlaylist(view, item), QStringLiteral("Removing a playlist"));
}

void LibraryMenus::openPlaylistEditor(QQuickItem *context, const QVariant &playlist)
{
    std::optional<Collection> edited;
    // The type must be exactly Collection. Undefined or null from QML leaves `edited` empty, which
    // opens the editor for a new playlist.
    if (playlist.metaType() == QMetaType::fromType<Collection>())
        edited = playlist.value<Collection>();
    UiTaskGuard::start(editPlaylist(context, edited), QStringLiteral("Editing a playlist"));
}

void LibraryMenus::confirmPlaylistRemoval(QQuickItem *context, const Collection &playlist)
{
    UiTaskGuard::start(removePlaylist(context, playlist), QStringLiteral("Removing a playlist"));
}

void LibraryMenus::choosePlaylistFolder(QQuickItem *context, const Collection &item)
{
    UiTaskGuard::start(moveToFolder(context, item), QStringLiteral("Moving a playlist to a folder"));
}

void LibraryMenus::promptNewFolder(QQuickItem *context)
{
    // The lambda captures nothing and takes its values as parameters, since parameters are copied
    // into the coroutine's frame while captures would go with the temporary lambda. The wrapper
    // also drops the name that newFolder() returns.
    UiTaskGuard::start([](LibraryMenus *self, QPointer<QQuickItem> view) -> QCoro::Task<void> {
        auto making = self->newFolder(view);
        co_await std::move(making);
    }(this, context), QStringLiteral("Making a folder"));
}

void LibraryMenus::promptRenameFolder(QQuickItem *context, const QString &name)
{
    UiTaskGuard::start(renameFolder(context, name), QStringLiteral("Renaming a folder"));
}

// The playlist is taken by value: a reference to the caller's object could dangle after the first
// wait. The editor dialog does the saving, so this task only lasts until it closes.
QCoro::Task<void> LibraryMenus::editPlaylist(QPointer<QQuickItem> context, std::optional<Collection> playlist)
{
    QPointer<AppStore> s = store();
    auto permission = ReleaseDialogs::ensurePermission(context, s);
    const bool allowed = co_await std::move(permission);
    // The prompt may have been open for a while, so a granted permission alone is not enough: the
    // editor needs a view that still shows.
    if (!allowed || !ReleaseDialogs::mounted(context))
        co_return;
    auto editor = ReleaseDialogs::closed(openEditor(context, playlist));
    co_await std::move(editor);
}

QCoro::Task<void> LibraryMenus::removePlaylist(QPointer<QQuickItem> context, Collection playlist)
{
    QPointer<AppStore> s = store();
    // The extra true asks for the library permission too, which editPlaylist() does not request.
    auto permission = ReleaseDialogs::ensurePermission(context, s, true);
    const bool allowed = co_await std::move(permission);
    if (!allowed || !ReleaseDialogs::mounted(context))
        co_return;
    auto confirmation = ReleaseDialogs::closed(openRemoval(context, playlist));
    co_await std::move(confirmation);
}

QCoro::Task<void> LibraryMenus::moveToFolder(QPointer<QQuickItem> context, Collection item)
{
    // There is no permission step here, as folders are changed through the store and not through a
    // Spotify request.
    QPointer<AppStore> s = store();
    if (!s)
        co_return;
    // Read before the picker opens, so that it can show where the item is now.
    const std::optional<QString> current = s->folderOf(item.id);
    DialogAnswer answer;
    // The answer lives in this coroutine's frame and has no parent. Explicit C++ ownership keeps
    // the QML engine from trying to delete it.
    QQmlEngine::setObjectOwnership(&answer, QQmlEngine::CppOwnership);
    auto picker = ReleaseDialogs::closed(openFolderPicker(context, item, current, &answer));
    co_await std::move(picker);
    // A picker that was dismissed leaves given() false, and the item stays where it is.
    if (!ReleaseDialogs::mounted(context) || !answer.given())
        co_return;
    QString chosen = answer.text();
    // The picker's "new folder" answer leads to a second dialog. Dismissing that one, or saving a
    // blank name, gives up the whole move.
    if (answer.newFolder()) {
        auto naming = askFolderName(context, QStringLiteral("New folder"));
        const std::optional<QString> name = co_await std::move(naming);
        if (!name)
            co_return;
        chosen = *name;
    }
    // The store was checked before the dialogs, but may have gone while they were open.
    if (!s)
        co_return;
    // An empty choice means no folder: "" becomes nullopt, while "Mix" is passed on as the target.
    // A new name goes the same way, without a createFolder() call here.
    s->moveToFolder(item.id, chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
}

// Static and free of members, so the wait for the dialog does not depend on a LibraryMenus object
// staying alive.
QCoro::Task<std::optional<QString>> LibraryMenus::askFolderName(QPointer<QQuickItem> context, QString title, QString initial)
{
    DialogAnswer answer;
    QQmlEngine::setObjectOwnership(&answer, QQmlEngine::CppOwnership);
    auto naming = ReleaseDialogs::closed(openFolderName(context, title, initial, &answer));
    co_await std::move(naming);
    // "  Jazz " is returned as "Jazz"; a name of spaces trims to nothing and counts as dismissed.
    const QString name = answer.text().trimmed();
    if (!answer.given() || name.isEmpty())
        co_return std::nullopt;
    co_return name;
}

QCoro::Task<std::optional<QString>> LibraryMenus::newFolder(QPointer<QQuickItem> context)
{
    // Only what was taken before the wait is used after it: the step may outlive its starter.
    QPointer<AppStore> s = store();
    auto naming = askFolderName(context, QStringLiteral("New folder"));
    const std::optional<QString> name = co_await std::move(naming);
    // A saved name is dropped if the view stopped showing meanwhile, so no folder is made out of
    // sight.
    if (!name || !s || !ReleaseDialogs::mounted(context))
        co_return std::nullopt;
    // A name that is taken makes nothing; the folder of that name opens.
    s->createFolder(*name);
    // Comes after createFolder(), so that a new name has its folder by the time it is opened.
    s->setOpenFolder(*name);
    co_return name;
}

QCoro::Task<void> LibraryMenus::renameFolder(QPointer<QQuickItem> context, QString name)
{
    QPointer<AppStore> s = store();
    // The old name fills the field at first and is kept by value across the wait, because the
    // store finds the folder by it.
    auto naming = askFolderName(context, QStringLiteral("Rename folder"), name);
    const std::optional<QString> newName = co_await std::move(naming);
    if (!newName || !s || !ReleaseDialogs::mounted(context))
        co_return;
    s->renameFolder(name, *newName);
}

QCoro::Task<void> LibraryMenus::removeAlbum(QPointer<QQuickItem> context, Collection album)
{
    QPointer<AppStore> s = store();
    auto permission = ReleaseDialogs::ensurePermission(context, s, true);
    const bool allowed = co_await std::move(permission);
    // The client is fetched after the prompt, not before, so no bare pointer is held across that
    // wait. The view is not checked here: a permitted removal goes ahead even if the view has
    // gone.
    SpotifyClientInterface *client = s ? s->spotifyClient() : nullptr;
    if (!allowed || !client)
        co_return;
    QString failure;
    try {
        // False takes the album out of the saved ones. Success shows nothing here.
        auto removal = client->setAlbumSaved(album, false);
        co_await std::move(removal);
    } catch (const SpotifyApiError &error) {
        // The fixed opening words keep `failure` non-empty even when the error has no message, so
        // the check below still sees it.
        failure = LibraryChangeFailed + error.message();
    }
    // The view matters only for the toast; without one the failure is not shown.
    if (!failure.isEmpty() && ReleaseDialogs::mounted(context))
        Popups::showToast(context, failure, std::function<void()>());
}
