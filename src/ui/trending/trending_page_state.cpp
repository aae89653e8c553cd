#include "ui/trending/trending_page_state.h"

#include "app/store/app_store.h"
#include "core/time/month_names.h"
#include "services/charts/charts_service_interface.h"
#include "ui/browse/feed_section_planner.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString MixCode = QStringLiteral("mix");
const QString SpotifyCode = QStringLiteral("spotify");
const QString CommunityCode = QStringLiteral("community");

} // namespace

const QList<FeedBlockType> &TrendingPageState::leadingLayouts()
{
    static const QList<FeedBlockType> leading{FeedBlockType::rankShelf, FeedBlockType::cascade};
    return leading;
}

QString TrendingPageState::formatChartWeek(const QString &week)
{
    const QDate date = QDate::fromString(week, Qt::ISODate);
    if (!date.isValid())
        return week;
    return QString::number(date.day()) + QLatin1Char(' ') + monthAbbreviation(date.month());
}

QString TrendingPageState::sourceLineOf(const QList<QString> &codes, const QString &chartWeek)
{
    QStringList parts;
    if (codes.contains(SpotifyCode))
        parts << QStringLiteral("the global Top 50");
    qsizetype countries = 0;
    for (const QString &code : codes) {
        if (code != SpotifyCode && code != CommunityCode)
            ++countries;
    }
    if (countries > 0)
        parts << QStringLiteral("daily charts from %1 countries").arg(countries);
    if (codes.contains(CommunityCode))
        parts << QStringLiteral("community picks");
    QString line = parts.join(QStringLiteral(" \u00B7 "));
    if (!chartWeek.isEmpty())
        line += QStringLiteral("  \u00B7  chart week of ") + formatChartWeek(chartWeek);
    return line;
}

QList<FeedSectionPlan> TrendingPageState::planSections(int count)
{
    return FeedSectionPlanner::plan(count, true, count >= 3 ? 3 : 0, leadingLayouts());
}

TrendingPageState::TrendingPageState(QObject *parent)
    : QObject(parent)
    , m_list(new FeedList(this))
    , m_sections(new FeedSectionList(this))
{
}

TrendingPageState::~TrendingPageState() = default;

ChartsServiceInterface *TrendingPageState::charts() const
{
    return m_store ? m_store->chartsService() : nullptr;
}

void TrendingPageState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (ChartsServiceInterface *old = charts())
        disconnect(old, nullptr, this, nullptr);
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (ChartsServiceInterface *service = charts())
        connect(service, &ChartsServiceInterface::changed, this, &TrendingPageState::readCharts);
    // The Mix leaves out the songs marked "Not interested" as they change.
    if (m_store)
        connect(m_store, &AppStore::hiddenSongsChanged, this, &TrendingPageState::readCharts);
    Q_EMIT storeChanged();
    readCharts();
}

void TrendingPageState::setSelectedSource(const QString &code)
{
    if (m_selected == code)
        return;
    m_selected = code;
    Q_EMIT selectedSourceChanged();
    readCharts();
}

QVariantList TrendingPageState::chips() const
{
    QVariantList chips;
    chips << QVariantMap{{QStringLiteral("code"), MixCode}, {QStringLiteral("label"), QStringLiteral("Mix")}};
    if (const ChartsServiceInterface *service = charts()) {
        for (const CountryChart &chart : service->charts())
            chips << QVariantMap{{QStringLiteral("code"), chart.code}, {QStringLiteral("label"), chart.name}};
    }
    return chips;
}

QString TrendingPageState::sourceLine() const
{
    const ChartsServiceInterface *service = charts();
    if (!service)
        return QString();
    QList<QString> codes;
    for (const CountryChart &chart : service->charts())
        codes << chart.code;
    return sourceLineOf(codes, service->chartWeek());
}

QList<Track> TrendingPageState::shownSongs() const
{
    const ChartsServiceInterface *service = charts();
    if (!service)
        return {};
    if (m_selected == MixCode)
        return m_store->withoutHiddenSongs(service->trending());
    // A chart as it is, "Not interested" songs too; a chart that went away shows nothing.
    for (const CountryChart &chart : service->charts()) {
        if (chart.code == m_selected)
            return chart.songs;
    }
    return {};
}

void TrendingPageState::readCharts()
{
    const QList<Track> songs = shownSongs();
    if (songs != m_list->tracks()) {
        m_list->setTracks(songs);
        ++m_revision;
        m_sections->setPlans(planSections(int(songs.size())), m_selected + QLatin1Char('@') + QString::number(m_revision));
        Q_EMIT listChanged();
    }
    Q_EMIT chartsChanged();
    Q_EMIT statusChanged();
}

QString TrendingPageState::status() const
{
    if (m_list->count() > 0)
        return QStringLiteral("list");
    const ChartsServiceInterface *service = charts();
    if (service && service->status() == ChartsStatus::error)
        return QStringLiteral("error");
    return QStringLiteral("loading");
}

QString TrendingPageState::errorText() const
{
    const ChartsServiceInterface *service = charts();
    const QString text = service ? service->errorMessage() : QString();
    return text.isEmpty() ? QStringLiteral("Couldn\u2019t load what\u2019s trending.") : text;
}

bool TrendingPageState::loading() const
{
    const ChartsServiceInterface *service = charts();
    return service && service->status() == ChartsStatus::loading;
}

void TrendingPageState::pageShown()
{
    if (m_loadAsked || !charts())
        return;
    m_loadAsked = true;
    UiTaskGuard::start(charts()->refresh(false), QStringLiteral("Loading the charts"));
}

void TrendingPageState::refresh()
{
    if (ChartsServiceInterface *service = charts())
        UiTaskGuard::start(service->refresh(true), QStringLiteral("Reloading the charts"));
}

bool TrendingPageState::takeEntrance(int start)
{
    if (m_animated.contains(start))
        return false;
    m_animated.insert(start);
    return true;
}

QString TrendingPageState::sectionTitle(const FeedSectionPlan &plan) const
{
    return FeedSectionPlanner::title(plan, QString(), true);
}
