/*
 * Answers artist searches by reading the name out of a quoted query term and looking it up in a
 * list of artists. addArtist() fills that list, for the defaults as for a test's own entries, and
 * both search() and mbidOf() take the first match in it.
 */
#include "support/fakes/musicbrainz/fake_music_brainz.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

FakeMusicBrainz::FakeMusicBrainz()
{
    // FakeListenBrainz keys its similar artists by these same ids, so a change here needs the same
    // change there.
    addArtist(QStringLiteral("Lumen Tide"), QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000001"));
    addArtist(QStringLiteral("Marrow & Moss"), QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000002"));
    addArtist(QStringLiteral("Aarav Mehta"), QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000003"));
    addArtist(QStringLiteral("空の音"), QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000004"));
    addArtist(QStringLiteral("Glass Harbour"), QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000005"));
    m_server.route("GET", searchPath(), [this](const FakeServer::Request &request) { return search(request); });
}

void FakeMusicBrainz::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

void FakeMusicBrainz::addArtist(const QString &name, const QString &mbid, int score)
{
    // Put in front, so a later entry hides an earlier one of the same name and a test can override
    // a default.
    m_artists.prepend({name, mbid, score});
}

QString FakeMusicBrainz::mbidOf(const QString &name) const
{
    // Compares with regard to case, unlike search().
    for (const Artist &artist : m_artists) {
        if (artist.name == name)
            return artist.mbid;
    }
    return QString();
}

// Accepts exactly one term of the form artist:"..." and returns its unescaped text; other input
// gives a null string.
QString FakeMusicBrainz::quotedArtist(const QString &query)
{
    const QString prefix = QStringLiteral("artist:\"");
    if (!query.startsWith(prefix))
        return QString();
    QString value;
    for (qsizetype i = prefix.size(); i < query.size(); ++i) {
        const QChar c = query.at(i);
        // A backslash makes the next character literal, so an escaped quote does not end the term:
        // artist:"A\"B" gives A"B.
        if (c == QLatin1Char('\\') && i + 1 < query.size()) {
            value += query.at(++i);
            continue;
        }
        if (c == QLatin1Char('"'))
            return i == query.size() - 1 ? value : QString(); // anything after the term is refused
        value += c;
    }
    // Reached when the closing quote is missing.
    return QString();
}

FakeServer::Response FakeMusicBrainz::search(const FakeServer::Request &request) const
{
    const QString name = quotedArtist(request.queryItem(QStringLiteral("query")));
    boost::json::array artists;
    for (const Artist &artist : m_artists) {
        // A refused query and an empty term both leave the name empty and get an empty list, not
        // an error. The whole name must match: "lumen tide" finds Lumen Tide, "lumen" finds
        // nothing.
        if (name.isEmpty() || artist.name.toLower() != name.toLower())
            continue;
        boost::json::object object;
        object["id"] = artist.mbid.toStdString();
        object["type"] = "Group";
        object["score"] = artist.score;
        object["name"] = artist.name.toStdString();
        object["sort-name"] = artist.name.toStdString();
        artists.push_back(object);
        // Stops at the first hit, so the count is 0 or 1.
        break;
    }
    boost::json::object answer;
    answer["created"] = "2026-01-01T00:00:00.000Z";
    answer["count"] = artists.size();
    answer["offset"] = 0;
    answer["artists"] = artists;
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(answer)));
}
