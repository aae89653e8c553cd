#pragma once

#include "app/store/app_store.h"
#include "core/records/track.h"
#include "ui/browse/feed_list.h"
#include "ui/browse/feed_section_list.h"
#include "ui/browse/feed_section_plan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ChartsServiceInterface;

// The Trending page: the charts the service loaded as chips ("Mix" first), the songs of the chosen
// one (the Mix without the songs marked "Not interested", a chart as it is), the line that says
// where they come from, and the planned sections after the three leading cards. It asks the
// service to load when first shown and on "Refresh"/"Try again", and otherwise only reads it.
// Every card and tile plays the shown list from its song, as the song tiles of every page do.
class TrendingPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The chosen chip's code: "mix", "spotify", "community" or a country's two letters.
    Q_PROPERTY(QString selectedSource READ selectedSource WRITE setSelectedSource NOTIFY selectedSourceChanged)
    // [{ code, label }] in chip order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chartsChanged)
    Q_PROPERTY(QString sourceLine READ sourceLine NOTIFY chartsChanged)
    Q_PROPERTY(FeedList *list READ list CONSTANT)
    Q_PROPERTY(FeedSectionList *sections READ sections CONSTANT)
    // The first three songs stand in cards of their own.
    Q_PROPERTY(bool heroShown READ heroShown NOTIFY listChanged)
    // "list" (songs to show), "error" (none, after a failed load) or "loading".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)

public:
    static const QList<FeedBlockType> &leadingLayouts();
    // "7 Mar" for "2025-03-07"; any other text unchanged.
    static QString formatChartWeek(const QString &week);
    static QString sourceLineOf(const QList<QString> &codes, const QString &chartWeek);
    static QList<FeedSectionPlan> planSections(int count);

    explicit TrendingPageState(QObject *parent = nullptr);
    ~TrendingPageState() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    QString selectedSource() const { return m_selected; }
    void setSelectedSource(const QString &code);
    QVariantList chips() const;
    QString sourceLine() const;
    FeedList *list() const { return m_list; }
    FeedSectionList *sections() const { return m_sections; }
    bool heroShown() const { return m_list->count() >= 3; }
    QString status() const;
    QString errorText() const;
    bool loading() const;

    // The page shows: the first time, the service loads unless its songs are fresh.
    Q_INVOKABLE void pageShown();
    // The refresh button and "Try again": a load whatever the age of the songs.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE bool takeEntrance(int start);
    Q_INVOKABLE QString sectionTitle(const FeedSectionPlan &plan) const;

Q_SIGNALS:
    void storeChanged();
    void selectedSourceChanged();
    void chartsChanged();
    void listChanged();
    void statusChanged();

private:
    ChartsServiceInterface *charts() const;
    QList<Track> shownSongs() const;
    void readCharts();

    QPointer<AppStore> m_store;
    FeedList *m_list;            // child
    FeedSectionList *m_sections; // child
    QString m_selected = QStringLiteral("mix");
    QSet<int> m_animated;
    bool m_loadAsked = false;
    quint64 m_revision = 0;
};
