#include "ui/kit/tracks/kit_tracks.h"

#include "app/store/record_variants.h"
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

QList<Track> toTracks(const QVariantList &list)
{
    QList<Track> tracks;
    tracks.reserve(list.size());
    for (const QVariant &item : list)
        tracks << RecordVariants::toTrack(item.toMap());
    return tracks;
}

} // namespace

KitTracks::KitTracks(KitEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
{
}

KitTracks *KitTracks::create(QQmlEngine *engine, QJSEngine *)
{
    KitTracks *tracks = &KitContext::of(*engine).tracks();
    QQmlEngine::setObjectOwnership(tracks, QQmlEngine::CppOwnership);
    return tracks;
}

void KitTracks::setActions(TrackActions *actions)
{
    m_actions = actions;
    Q_EMIT changed();
}

bool KitTracks::isLiked(const QVariantMap &track) const
{
    return m_actions && m_actions->isLiked(RecordVariants::toTrack(track));
}

void KitTracks::toggleLike(const QVariantMap &track)
{
    if (m_actions)
        m_actions->toggleLike(RecordVariants::toTrack(track));
}

bool KitTracks::isCurrent(const QVariantMap &track) const
{
    return m_actions && m_actions->isCurrentTrack(RecordVariants::toTrack(track));
}

bool KitTracks::isPlaying(const QVariantMap &track) const
{
    return isCurrent(track) && m_actions->isPlaying();
}

void KitTracks::activate(const QVariantMap &track, const QVariantList &queue, int index)
{
    if (!m_actions)
        return;
    const Track song = RecordVariants::toTrack(track);
    if (m_actions->isCurrentTrack(song))
        m_actions->togglePlay();
    else
        m_actions->play(song, toTracks(queue), index);
}

QString KitTracks::trackWebLink(const QVariantMap &track) const
{
    return TrackWebLink::of(RecordVariants::toTrack(track));
}

QVariantList KitTracks::menuEntries(const QVariantMap &track, bool canRemove, bool allowNotInterested) const
{
    TrackMenuEntries::Options options;
    options.spotifyConnected = m_environment.spotifyConnected();
    options.canRemove = canRemove;
    options.allowNotInterested = allowNotInterested;
    options.liked = isLiked(track);
    return TrackMenuEntries::entries(options);
}

QObject *KitTracks::showTrackMenu(QQuickItem *context, const QVariantMap &track, const QPointF &globalPos,
                                  const QVariantMap &options)
{
    if (!context || !context->window())
        return nullptr;
    const QJSValue onRemove = options.value(QStringLiteral("onRemove")).value<QJSValue>();
    const bool canRemove = onRemove.isCallable();
    const bool allowNotInterested = options.value(QStringLiteral("allowNotInterested")).toBool();
    // The menu shows in the overlay layer, which the root view may scale.
    const QPointF point = OverlayLayer::of(context)->mapFromGlobal(globalPos);
    return Popups::openOverlay(context, QStringLiteral("TrackMenu.qml"),
                               {{QStringLiteral("caller"), QVariant::fromValue(context)},
                                {QStringLiteral("track"), track},
                                {QStringLiteral("onRemove"), QVariant::fromValue(onRemove)},
                                {QStringLiteral("entries"), menuEntries(track, canRemove, allowNotInterested)},
                                {QStringLiteral("anchorX"), point.x()},
                                {QStringLiteral("anchorY"), point.y()}});
}

void KitTracks::choose(QQuickItem *context, const QString &value, const QVariantMap &track, const QJSValue &onRemove)
{
    std::function<void()> remove;
    if (onRemove.isCallable())
        remove = [onRemove]() mutable { onRemove.call(); };
    choose(context, value, RecordVariants::toTrack(track), std::move(remove));
}

void KitTracks::choose(QQuickItem *context, const QString &value, const Track &track, std::function<void()> onRemove)
{
    const QPointer<QQuickItem> view(context);
    if (!m_actions || !isMounted(view))
        return;
    const QString title = quoted(track.title);
    if (value == QLatin1String("next") || value == QLatin1String("queue")) {
        // With nothing playing the song starts at once, which says enough.
        const bool hadCurrent = m_actions->hasCurrentTrack();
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
        showAddToPlaylistDialog(context, RecordVariants::fromTrack(track));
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
        toast(view, QStringLiteral("Got it. ") + title + QStringLiteral(" won\u2019t be suggested again."),
              [self = QPointer<KitTracks>(this), track] {
                  if (TrackActions *actions = self ? self->actions() : nullptr)
                      actions->setSongHidden(track, false);
              });
    }
}

QObject *KitTracks::showAddToPlaylistDialog(QQuickItem *context, const QVariantMap &track)
{
    if (!context || !context->window() || !qmlEngine(context))
        return nullptr;
    QQmlComponent builder(qmlEngine(context), QUrl(QStringLiteral("qrc:/Tallowen/Kit/AddToPlaylistDialog.qml")));
    return Popups::openOverlay(context, QStringLiteral("AppDialog.qml"),
                               {{QStringLiteral("builderUrl"), builder.url()},
                                {QStringLiteral("builderProperties"), QVariantMap{{QStringLiteral("track"), track}}}});
}

QVariantList KitTracks::editablePlaylists() const
{
    return m_actions ? m_actions->editablePlaylists() : QVariantList();
}

void KitTracks::addToPlaylist(QObject *dialog, const QString &playlistId, const QVariantMap &track)
{
    if (!m_actions)
        return;
    const QPointer<QObject> target(dialog);
    auto run = [](TrackActions *actions, QPointer<QObject> target, QString playlistId, Track track) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await actions->addToPlaylist(playlistId, track);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!target)
            co_return;
        if (failure.isEmpty())
            QMetaObject::invokeMethod(target, "close");
        else
            target->setProperty("failure", failure);
    };
    UiTaskGuard::start(run(m_actions, target, playlistId, RecordVariants::toTrack(track)),
                       QStringLiteral("Adding a song to a playlist"));
}

bool KitTracks::isMounted(const QPointer<QQuickItem> &context)
{
    return context && context->window();
}

void KitTracks::toast(const QPointer<QQuickItem> &context, const QString &message, std::function<void()> undo)
{
    if (isMounted(context))
        Popups::showToast(context, message, std::move(undo));
}
