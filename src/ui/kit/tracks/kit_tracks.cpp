/*
 * Gives QML the song operations: like and play state, the song menu and the add-to-playlist
 * dialog. The work goes to the TrackActions set through setActions; while there is none, queries
 * answer false or an empty list and commands do nothing. A menu choice passes through choose,
 * which wraps the script callback, to carryOut, which acts on it. Views can vanish meanwhile, so
 * carryOut and addToPlaylist watch them by QPointer.
 */
#include "ui/kit/tracks/kit_tracks.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/env/ui_task_guard.h"
#include "ui/kit/popups/overlay_layer.h"
#include "ui/kit/popups/popups.h"
#include "ui/kit/tracks/track_actions.h"
#include "ui/kit/tracks/track_menu_entries.h"
#include "ui/kit/tracks/track_web_link.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

QString quoted(const QString &title)
{
    return QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
}

} // namespace

KitTracks::KitTracks(KitEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
{
}

// The object comes from the engine's KitContext, so it is marked as owned by C++; otherwise the
// engine could delete it along with its own singletons.
KitTracks *KitTracks::create(QQmlEngine *engine, QJSEngine *)
{
    KitTracks *tracks = &KitContext::of(*engine).tracks();
    QQmlEngine::setObjectOwnership(tracks, QQmlEngine::CppOwnership);
    return tracks;
}

// Null detaches the actions. Both signals follow the assignment, because every like and play
// answer may change and listeners must read the new ones.
void KitTracks::setActions(TrackActions *actions)
{
    m_actions = actions;
    notifyLikesChanged();
    notifyPlayChanged();
}

// The revision rises before the signal, so a directly connected slot already reads the new number.
void KitTracks::notifyLikesChanged()
{
    ++m_likesRevision;
    Q_EMIT likesChanged();
}

void KitTracks::notifyPlayChanged()
{
    ++m_playRevision;
    Q_EMIT playChanged();
}

bool KitTracks::isLiked(const Track &track) const
{
    return m_actions && m_actions->isLiked(track);
}

void KitTracks::toggleLike(const Track &track)
{
    if (m_actions)
        m_actions->toggleLike(track);
}

bool KitTracks::isCurrent(const Track &track) const
{
    return m_actions && m_actions->isCurrentTrack(track);
}

// isCurrent has to come first: it is false without actions, which guards the dereference, and
// isPlaying() on the actions takes no track, so it cannot tell songs apart.
bool KitTracks::isPlaying(const Track &track) const
{
    return isCurrent(track) && m_actions->isPlaying();
}

// The current song is paused or resumed, and queue and index are ignored; another song starts with
// them.
void KitTracks::activate(const Track &track, const QList<Track> &queue, int index)
{
    if (!m_actions)
        return;
    if (m_actions->isCurrentTrack(track))
        m_actions->togglePlay();
    else
        m_actions->play(track, queue, index);
}

QString KitTracks::trackWebLink(const Track &track) const
{
    return TrackWebLink::of(track);
}

// Liked state and connection are read at the time of the call, so the list is a snapshot.
QVariantList KitTracks::menuEntries(const Track &track, bool canRemove, bool allowNotInterested) const
{
    TrackMenuEntries::Options options;
    options.spotifyConnected = m_environment.spotifyConnected();
    options.canRemove = canRemove;
    options.allowNotInterested = allowNotInterested;
    options.liked = isLiked(track);
    return TrackMenuEntries::entries(options);
}

QObject *KitTracks::showTrackMenu(QQuickItem *context, const Track &track, const QPointF &globalPos,
                                  const QVariantMap &options)
{
    if (!context || !context->window())
        return nullptr;
    // A missing key yields an undefined value, which is not callable, so canRemove is false.
    const QJSValue onRemove = options.value(QStringLiteral("onRemove")).value<QJSValue>();
    const bool canRemove = onRemove.isCallable();
    const bool allowNotInterested = options.value(QStringLiteral("allowNotInterested")).toBool();
    // The menu shows in the overlay layer, which the root view may scale.
    const QPointF point = OverlayLayer::of(context)->mapFromGlobal(globalPos);
    return Popups::openOverlay(context, QStringLiteral("TrackMenu.qml"),
                               {{QStringLiteral("caller"), QVariant::fromValue(context)},
                                {QStringLiteral("track"), QVariant::fromValue(track)},
                                {QStringLiteral("onRemove"), QVariant::fromValue(onRemove)},
                                {QStringLiteral("entries"), menuEntries(track, canRemove, allowNotInterested)},
                                {QStringLiteral("anchorX"), point.x()},
                                {QStringLiteral("anchorY"), point.y()}});
}

void KitTracks::choose(QQuickItem *context, const QString &value, const Track &track, const QJSValue &onRemove)
{
    std::function<void()> remove;
    // Stays empty for a value that is not callable, so carryOut can test it before calling.
    if (onRemove.isCallable())
        remove = [onRemove]() mutable { onRemove.call(); };
    carryOut(context, value, track, std::move(remove));
}

// An unknown value matches no branch and does nothing. If an action takes the view away, the
// action still counts and only its toast is dropped.
void KitTracks::carryOut(QQuickItem *context, const QString &value, const Track &track, std::function<void()> onRemove)
{
    const QPointer<QQuickItem> view(context);
    if (!m_actions || !isMounted(view))
        return;
    const QString title = quoted(track.title);
    if (value == QLatin1String("next") || value == QLatin1String("queue")) {
        // With nothing playing the song starts at once, which says enough.
        const bool hadCurrent = m_actions->hasCurrentTrack();
        // hadCurrent has to be read before this call, which may itself make the song current.
        if (value == QLatin1String("next"))
            m_actions->playNext(track);
        else
            m_actions->addToQueue(track);
        if (hadCurrent) {
            toast(view, value == QLatin1String("next") ? title + QStringLiteral(" plays next.")
                                                       : title + QStringLiteral(" added to the queue."));
        }
    } else if (value == QLatin1String("radio")) {
        toast(view, QStringLiteral("Song radio: ") + title + QStringLiteral(", then songs like it."));
        UiTaskGuard::start(m_actions->startSongRadio(track), QStringLiteral("Starting a song radio"));
    } else if (value == QLatin1String("add")) {
        showAddToPlaylistDialog(context, track);
    } else if (value == QLatin1String("remove")) {
        if (onRemove)
            onRemove();
    } else if (value == QLatin1String("like")) {
        m_actions->toggleLike(track);
    } else if (value == QLatin1String("link")) {
        QGuiApplication::clipboard()->setText(TrackWebLink::of(track));
        toast(view, QStringLiteral("Link copied. Paste it anywhere to share ") + title + QStringLiteral("."));
    } else if (value == QLatin1String("hide")) {
        m_actions->setSongHidden(track, true);
        // The undo may run long after this call, so it holds its own copy of the song and asks for
        // the actions afresh. It does nothing if this object is gone or has no actions by then.
        toast(view, QStringLiteral("Got it. ") + title + QStringLiteral(" won\u2019t be suggested again."),
              [self = QPointer<KitTracks>(this), track] {
                  if (TrackActions *actions = self ? self->actions() : nullptr)
                      actions->setSongHidden(track, false);
              });
    }
}

QObject *KitTracks::showAddToPlaylistDialog(QQuickItem *context, const Track &track)
{
    if (!context || !context->window() || !qmlEngine(context))
        return nullptr;
    // The content travels as a URL with its properties, so setAddToPlaylistContent can swap it
    // without a change here.
    return Popups::openOverlay(context, QStringLiteral("AppDialog.qml"),
                               {{QStringLiteral("builderUrl"), addToPlaylistContent()},
                                {QStringLiteral("builderProperties"),
                                 QVariantMap{{QStringLiteral("track"), QVariant::fromValue(track)}}}});
}

void KitTracks::setAddToPlaylistContent(const QUrl &file)
{
    m_addToPlaylistContent = file;
}

// An empty URL stands for the built-in dialog, so setting one restores the default.
QUrl KitTracks::addToPlaylistContent() const
{
    return m_addToPlaylistContent.isEmpty() ? QUrl(QStringLiteral("qrc:/Tallowen/Kit/AddToPlaylistDialog.qml"))
                                            : m_addToPlaylistContent;
}

QList<Collection> KitTracks::editablePlaylists() const
{
    return m_actions ? m_actions->editablePlaylists() : QList<Collection>();
}

void KitTracks::addToPlaylist(QObject *dialog, const QString &playlistId, const Track &track)
{
    if (!m_actions)
        return;
    const QPointer<QObject> target(dialog);
    // The lambda captures nothing, because captures would die with the closure when addToPlaylist
    // returns; parameters taken by value live in the coroutine's frame across the await.
    auto run = [](TrackActions *actions, QPointer<QObject> shown, QString playlist, Track song) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await actions->addToPlaylist(playlist, song);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // The dialog may have closed during the await, and then nothing is left to update.
        // Otherwise success closes it, and an error leaves it open with the reason in its failure
        // property.
        if (!shown)
            co_return;
        if (failure.isEmpty())
            QMetaObject::invokeMethod(shown, "close");
        else
            shown->setProperty("failure", failure);
    };
    UiTaskGuard::start(run(m_actions, target, playlistId, track),
                       QStringLiteral("Adding a song to a playlist"));
}

bool KitTracks::isMounted(const QPointer<QQuickItem> &context)
{
    return context && context->window();
}

void KitTracks::toast(const QPointer<QQuickItem> &context, const QString &message, std::function<void()> undo)
{
    // Tested at the moment of showing, since the view may have left its window after carryOut's
    // own test.
    if (isMounted(context))
        Popups::showToast(context, message, std::move(undo));
}
