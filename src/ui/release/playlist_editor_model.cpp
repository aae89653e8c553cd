/*
 * Holds the draft of a playlist's details and runs the editor's two tasks, choosing a cover and
 * saving. runPick() fits the picked photo and stores it as the chosen cover; runSave() copies the
 * draft, sends the details and then uploads that cover. The m_picking and m_saving flags are set
 * before the first wait and keep a task from starting twice. Both tasks hold a QPointer to the
 * model and check it after waits, as the editor may be closed meanwhile. A successful save emits
 * finished().
 */
#include "playlist_editor_model.h"

#include "release_dialogs.h"

#include "app/bridge/photo_pick_error.h"
#include "app/store/app_store.h"
#include "platform/cover/cover_encoder.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/core/app_context.h"
#include "ui/core/window_controls.h"
#include "ui/kit/covers/local_cover_store.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QCoroFuture>
#include <QQmlEngine>
#include <QtConcurrent>

#include <exception>

namespace {

// Stands in for the name in colourKey() while a new playlist has none.
const QString NewPlaylistColourKey = QStringLiteral("new playlist");
const QString SaveFailed = QStringLiteral("Couldn\u2019t save that. Try again.");
const QString CoverNotUploaded = QStringLiteral("The playlist is made, but its cover didn\u2019t upload: ");

} // namespace

PlaylistEditorModel::PlaylistEditorModel(QObject *parent)
    : QObject(parent)
{
}

// Runs once QML has set the initial properties. It fills in the picker and the keeper only where
// none is set, so ones supplied earlier stay.
void PlaylistEditorModel::componentComplete()
{
    // An object made outside QML has no engine. Without a picker of its own, runPick() then ends
    // with no cover chosen.
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return;
    if (!m_picker) {
        QPointer<WindowControls> controls = &AppContext::of(*engine).windowControls();
        m_picker = [controls](QString title) -> QCoro::Task<std::optional<QByteArray>> {
            if (!controls)
                co_return std::nullopt;
            auto picking = controls->pickCover(std::move(title));
            co_return co_await std::move(picking);
        };
    }
    if (!m_keeper) {
        QPointer<KitContext> kit = &KitContext::of(*engine);
        // Returns the key under which the tile finds the photo, or an empty one when the kit has
        // gone.
        m_keeper = [kit](const QByteArray &bytes) {
            return kit ? kit->localCovers().registerCover(QStringLiteral("chosen"), bytes) : QString();
        };
    }
}

AppStore *PlaylistEditorModel::store() const
{
    return m_store.data();
}

void PlaylistEditorModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // The old client is let go before m_store changes; otherwise its changes would keep refreshing
    // this model.
    if (m_store && m_store->spotifyClient())
        disconnect(m_store->spotifyClient(), nullptr, this, nullptr);
    m_store = store;
    // An upload anywhere shows on the tile at once.
    if (m_store && m_store->spotifyClient())
        connect(m_store->spotifyClient(), &SpotifyClientInterface::changed, this, &PlaylistEditorModel::changed);
    Q_EMIT changed();
}

void PlaylistEditorModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT changed();
}

// Starts the draft afresh, replacing whatever was typed, and signals even for an equal playlist.
void PlaylistEditorModel::setPlaylist(const Collection &playlist)
{
    m_playlist = playlist;
    m_name = playlist.name;
    m_description = playlist.description;
    Q_EMIT changed();
}

void PlaylistEditorModel::setNew(bool isNew)
{
    if (m_isNew == isNew)
        return;
    m_isNew = isNew;
    Q_EMIT changed();
}

void PlaylistEditorModel::setName(const QString &name)
{
    // Cut before the comparison: one more character at the end of a full name gives the same text
    // again, and nothing is signalled.
    const QString limited = name.left(NameLimit);
    if (m_name == limited)
        return;
    m_name = limited;
    Q_EMIT changed();
}

void PlaylistEditorModel::setDescription(const QString &description)
{
    const QString limited = description.left(DescriptionLimit);
    if (m_description == limited)
        return;
    m_description = limited;
    Q_EMIT changed();
}

// Used when a playlist is created; the calls that edit details do not send it.
void PlaylistEditorModel::setPublic(bool isPublic)
{
    if (m_isPublic == isPublic)
        return;
    m_isPublic = isPublic;
    Q_EMIT changed();
}

QString PlaylistEditorModel::title() const
{
    return m_isNew ? QStringLiteral("New playlist") : QStringLiteral("Edit details");
}

QString PlaylistEditorModel::saveLabel() const
{
    return m_isNew ? QStringLiteral("Create") : QStringLiteral("Save");
}

bool PlaylistEditorModel::canSave() const
{
    // A name of spaces alone does not count, and a running save blocks the next.
    return !m_name.trimmed().isEmpty() && !m_saving;
}

QString PlaylistEditorModel::colourKey() const
{
    // An existing playlist keeps its colour through a rename because the key is its id. A new one
    // follows the typed name, trimmed, so "Mix" and "Mix " share a key.
    if (!m_isNew)
        return m_playlist.id;
    const QString name = m_name.trimmed();
    return name.isEmpty() ? NewPlaylistColourKey : name;
}

QString PlaylistEditorModel::coverAddress() const
{
    // A chosen photo goes before the playlist's own cover, even when its key is empty.
    if (m_chosenCover)
        return m_chosenCoverKey;
    if (m_isNew)
        return QString();
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    // The library's copy is asked first because m_playlist is the copy the editor was opened with
    // and does not follow later uploads.
    return client ? client->libraryCopyOf(m_playlist).artwork : m_playlist.artwork;
}

void PlaylistEditorModel::setError(const QString &error)
{
    m_error = error;
    Q_EMIT changed();
}

void PlaylistEditorModel::save()
{
    if (!canSave())
        return;
    UiTaskGuard::start(runSave(), QStringLiteral("Saving a playlist"));
}

void PlaylistEditorModel::chooseCover()
{
    if (m_picking || m_saving)
        return;
    UiTaskGuard::start(runPick(), QStringLiteral("Choosing a playlist cover"));
}

// A save already running is not affected, since runSave() works on its own copy of the cover.
void PlaylistEditorModel::dropChosenCover()
{
    if (!m_chosenCover)
        return;
    m_chosenCover.reset();
    m_chosenCoverKey.clear();
    Q_EMIT changed();
}

QCoro::Task<bool> PlaylistEditorModel::permitted(bool needsLibrary, bool needsCoverUpload)
{
    // A gate, when set, answers instead of the permission dialog.
    if (m_gate) {
        auto answer = m_gate(needsLibrary, needsCoverUpload);
        co_return co_await std::move(answer);
    }
    auto permission = ReleaseDialogs::ensurePermission(m_view, m_store, needsLibrary, needsCoverUpload);
    co_return co_await std::move(permission);
}

QCoro::Task<void> PlaylistEditorModel::runSave()
{
    const QString name = m_name.trimmed();
    QPointer<PlaylistEditorModel> self(this);
    // Kept as a local so that the new playlist can still be opened after finished(), when the
    // model may be gone.
    QPointer<AppStore> store = m_store;
    SpotifyClientInterface *client = store ? store->spotifyClient() : nullptr;
    if (name.isEmpty() || m_saving || !client)
        co_return;
    m_saving = true;
    m_error.clear();
    Q_EMIT changed();

    // What this save sends; a photo chosen while it runs waits for the next one.
    const QString description = m_description;
    // Copied so that a change to the draft during the requests does not alter what this save
    // sends.
    const std::optional<QByteArray> cover = m_chosenCover;
    const bool isNew = m_isNew;
    QString failure;
    bool permissionMissing = false;
    std::optional<Collection> result;
    // A new playlist may need more than one try. If "Mix" was created but its cover failed,
    // m_madePlaylist is set: saving again under the same details goes straight to the cover, and
    // saving as "Mix 2" edits the playlist already made. Without that record, each retry would
    // create another playlist.
    try {
        if (!isNew) {
            auto editing = client->editPlaylistDetails(m_playlist, name, description);
            result = co_await std::move(editing);
        } else if (!m_madePlaylist) {
            auto creating = client->createPlaylist(name, description, m_isPublic);
            result = co_await std::move(creating);
            // The result goes into a local first, because the member may be touched only while the
            // model exists.
            if (self)
                m_madePlaylist = result;
        } else if (m_madePlaylist->name == name && m_madePlaylist->description == description.trimmed()) {
            result = m_madePlaylist;
        } else {
            auto renaming = client->editPlaylistDetails(*m_madePlaylist, name, description);
            result = co_await std::move(renaming);
            if (self)
                m_madePlaylist = result;
        }
        // Comes last because the upload needs the playlist that the branches above put in
        // `result`. It is skipped if the editor closed meanwhile.
        if (cover && self) {
            auto uploading = client->setPlaylistCover(*result, *cover);
            result = co_await std::move(uploading);
        }
    } catch (const SpotifyPermissionError &) {
        permissionMissing = true;
    } catch (const SpotifyApiError &error) {
        failure = error.message();
    } catch (const std::exception &) {
        // Whatever went wrong, the button takes taps again.
        failure = SaveFailed;
    }
    if (!self)
        co_return;
    if (permissionMissing || !failure.isEmpty()) {
        // No signal is needed here, as setError() emits changed for both. The draft and the chosen
        // cover stay for another try.
        m_saving = false;
        if (permissionMissing) {
            failure = QStringLiteral("Tallowen needs permission to ")
                + (cover ? QStringLiteral("change playlist covers") : QStringLiteral("edit your playlists"))
                + QStringLiteral(".");
        } else if (isNew && m_madePlaylist && cover) {
            failure = CoverNotUploaded + failure;
        }
        setError(failure);
        co_return;
    }
    // Cleared and signalled before finished(), so listeners see a model that is no longer saving.
    m_saving = false;
    Q_EMIT changed();
    Q_EMIT finished();
    // Only locals are read from here on, since a listener to finished() may have destroyed the
    // model. An edited playlist is not opened.
    if (isNew && result && store)
        store->openRelease(*result);
}

QCoro::Task<void> PlaylistEditorModel::runPick()
{
    QPointer<PlaylistEditorModel> self(this);
    if (m_picking || m_saving)
        co_return;
    m_picking = true;
    m_error.clear();
    Q_EMIT changed();

    QString failure;
    std::optional<QByteArray> picked;
    // Asked before the picker opens, so nobody picks a photo that may not be uploaded.
    auto permission = permitted(false, true);
    const bool allowed = co_await std::move(permission);
    if (self && allowed && m_picker) {
        try {
            auto picking = m_picker(PickerTitle);
            // An empty result means no photo was picked: no error is shown and the earlier cover
            // stays.
            picked = co_await std::move(picking);
        } catch (const PhotoPickError &error) {
            failure = error.sentence();
        }
    }
    if (self && picked) {
        // Fitted to what the service takes before it is kept: sent as it is when it already fits,
        // made smaller when it does not, refused when it is no picture.
        const QByteArray bytes = *picked;
        // Runs on a worker thread to keep the interface responsive. The lambda has its own copy of
        // the bytes and does not touch the model.
        auto fitting = QtConcurrent::run([bytes] { return CoverEncoder().fit(bytes); });
        const CoverEncoder::Result fitted = co_await fitting;
        // An empty picture means it was refused; the reason becomes the error text, and a cover
        // chosen before is kept.
        if (fitted.jpeg.isEmpty()) {
            failure = fitted.error;
        } else if (self) {
            // The fitted picture is what a save uploads; the key serves the tile alone.
            m_chosenCover = fitted.jpeg;
            m_chosenCoverKey = m_keeper ? m_keeper(fitted.jpeg) : QString();
        }
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        m_error = failure;
    m_picking = false;
    Q_EMIT changed();
}
