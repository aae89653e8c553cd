#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FeedList;
class RecommendationEngineInterface;
Q_MOC_INCLUDE("services/recommendations/recommendation_engine_interface.h")
Q_MOC_INCLUDE("ui/browse/feed_list.h")

// The songs the gallery shows its feed tiles with: the first page of the Explore feed, asked of
// the app's own recommendation engine (so the covers come from wherever the app's Audius is).
class GalleryFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecommendationEngineInterface *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(FeedList *songs READ songs CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    // The sentence of a failed load; empty otherwise.
    Q_PROPERTY(QString failure READ failure NOTIFY statusChanged)

public:
    explicit GalleryFeed(QObject *parent = nullptr);

    RecommendationEngineInterface *engine() const;
    void setEngine(RecommendationEngineInterface *engine);
    FeedList *songs() const { return m_songs; }
    bool loading() const { return m_loading; }
    QString failure() const { return m_failure; }

Q_SIGNALS:
    void engineChanged();
    void statusChanged();

private:
    void load();

    QPointer<RecommendationEngineInterface> m_engine;
    FeedList *m_songs;
    bool m_loading = false;
    QString m_failure;
    int m_generation = 0;
};
