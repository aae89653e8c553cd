#include "support/fakes/wikipedia/fake_wikipedia.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace {

FakeServer::Response answer(const boost::json::value &value, int status = 200)
{
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(value)), status);
}

} // namespace

FakeWikipedia::FakeWikipedia()
{
    addPage({QStringLiteral("Lumen Tide"), QStringLiteral("disambiguation"), QString(),
             QStringLiteral("Lumen Tide may refer to:")});
    addPage({QStringLiteral("Lumen Tide (band)"), QStringLiteral("standard"), QStringLiteral("British electronic band"),
             QStringLiteral("Lumen Tide is an electronic band from Brighton, known for slow, glowing synth pieces "
                            "recorded on a houseboat.")});
    addPage({QStringLiteral("Marrow & Moss"), QStringLiteral("standard"), QStringLiteral("Folk duo"),
             QStringLiteral("Marrow & Moss are a folk duo who write songs about granite, rain and small kitchens.")});
    addPage({QStringLiteral("Aarav Mehta (musician)"), QStringLiteral("standard"), QStringLiteral("Indian rapper and producer"),
             QStringLiteral("Aarav Mehta is an Indian rapper and record producer from Pune who mixes tabla with "
                            "lo-fi beats.")});
    addPage({QStringLiteral("Tidal lumen"), QStringLiteral("standard"), QStringLiteral("Term in marine biology"),
             QStringLiteral("The tidal lumen is the light that reaches a tide pool at low water.")});
    m_server.route("GET", QStringLiteral("/w/api.php"), [this](const FakeServer::Request &request) { return search(request); });
    m_server.routePrefix("GET", QStringLiteral("/api/rest_v1/page/summary/"),
                         [this](const FakeServer::Request &request) { return summary(request); });
    // The page a biography links to, for the browser.
    m_server.routePrefix("GET", QStringLiteral("/wiki/"), [](const FakeServer::Request &request) {
        FakeServer::Response page = FakeServer::Response::text(request.path.mid(6).replace(QLatin1Char('_'), QLatin1Char(' ')).toUtf8());
        return page;
    });
}

QString FakeWikipedia::summaryPath(const QString &title)
{
    return QStringLiteral("/api/rest_v1/page/summary/") + QString(title).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void FakeWikipedia::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

void FakeWikipedia::addPage(const Page &page)
{
    m_pages.append(page);
}

FakeServer::Response FakeWikipedia::search(const FakeServer::Request &request) const
{
    if (request.queryItem(QStringLiteral("action")) != QLatin1String("query")
        || request.queryItem(QStringLiteral("list")) != QLatin1String("search")) {
        return answer(boost::json::object{{"error", "unknown action"}}, 400);
    }
    // Every word but "musician" must appear in the title or the text.
    QStringList words = request.queryItem(QStringLiteral("srsearch")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("musician"));
    bool ok = false;
    int limit = request.queryItem(QStringLiteral("srlimit")).toInt(&ok);
    if (!ok || limit <= 0)
        limit = 10;
    boost::json::array results;
    int pageId = 0;
    for (const Page &page : m_pages) {
        ++pageId;
        const QString text = page.title + QLatin1Char(' ') + page.extract;
        bool all = !words.isEmpty();
        for (const QString &word : std::as_const(words))
            all = all && text.contains(word, Qt::CaseInsensitive);
        if (!all || int(results.size()) >= limit)
            continue;
        boost::json::object result;
        result["ns"] = 0;
        result["title"] = page.title.toStdString();
        result["pageid"] = 5500 + pageId;
        result["snippet"] = page.extract.left(60).toStdString();
        results.push_back(result);
    }
    boost::json::object query;
    query["searchinfo"] = boost::json::object{{"totalhits", results.size()}};
    query["search"] = results;
    boost::json::object body;
    body["batchcomplete"] = "";
    body["query"] = query;
    return answer(body);
}

FakeServer::Response FakeWikipedia::summary(const FakeServer::Request &request) const
{
    const QString title = request.path.mid(QStringLiteral("/api/rest_v1/page/summary/").size()).replace(QLatin1Char('_'), QLatin1Char(' '));
    for (const Page &page : m_pages) {
        if (page.title != title)
            continue;
        boost::json::object desktop;
        desktop["page"] = m_server.url(QStringLiteral("/wiki/") + QString::fromLatin1(QUrl::toPercentEncoding(QString(page.title).replace(QLatin1Char(' '), QLatin1Char('_')))))
                              .toString(QUrl::FullyEncoded)
                              .toStdString();
        boost::json::object body;
        body["type"] = page.type.toStdString();
        body["title"] = page.title.toStdString();
        if (!page.description.isEmpty())
            body["description"] = page.description.toStdString();
        body["extract"] = page.extract.toStdString();
        body["content_urls"] = boost::json::object{{"desktop", desktop}};
        return answer(body);
    }
    boost::json::object missing;
    missing["type"] = "https://mediawiki.org/wiki/HyperSwitch/errors/not_found";
    missing["title"] = "Not found.";
    return answer(missing, 404);
}
