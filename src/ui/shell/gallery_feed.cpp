#include "gallery_feed.h"

#include "services/recommendations/recommendation_engine_interface.h"
#include "ui/browse/feed_list.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QCoroTask>

GalleryFeed::GalleryFeed(QObject *parent)
    : QObject(parent)
    , m_songs(new FeedList(this))
{
}

RecommendationEngineInterface *GalleryFeed::engine() const
{
    return m_engine;
}

void GalleryFeed::setEngine(RecommendationEngineInterface *engine)
{
    if (engine == m_engine)
        return;
    m_engine = engine;
    Q_EMIT engineChanged();
    load();
}

void GalleryFeed::load()
{
    const int generation = ++m_generation;
    m_songs->setTracks({});
    m_failure.clear();
    m_loading = m_engine != nullptr;
    Q_EMIT statusChanged();
    if (!m_engine)
        return;
    auto run = [](QPointer<GalleryFeed> self, QPointer<RecommendationEngineInterface> engine, int started) -> QCoro::Task<void> {
        QList<Track> page;
        QString failure;
        try {
            page = co_await engine->genreFeedPage(QString(), 0);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // A newer engine, or the gallery gone, overtakes this load.
        if (!self || started != self->m_generation)
            co_return;
        self->m_loading = false;
        self->m_failure = failure;
        self->m_songs->setTracks(page);
        Q_EMIT self->statusChanged();
    };
    UiTaskGuard::start(run(this, m_engine, generation), QStringLiteral("Loading the gallery's songs"));
}
