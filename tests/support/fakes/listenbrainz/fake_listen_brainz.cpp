/*
 * Answers a batch lookup of similar artists. Each request is checked as it is walked, each id is
 * looked up in the table that setSimilar() fills, and the results for all ids go into one flat
 * list. The constructor fills the table with defaults through the same method tests use to change
 * it.
 */
#include "support/fakes/listenbrainz/fake_listen_brainz.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

FakeListenBrainz::FakeListenBrainz()
{
    // The ids of FakeMusicBrainz's catalogue.
    setSimilar(QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000001"),
               {QStringLiteral("Northern Drift"), QStringLiteral("Glass Harbour"), QStringLiteral("Kettle Smoke")});
    setSimilar(QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000002"),
               {QStringLiteral("Pale Orchard"), QStringLiteral("Lumen Tide")});
    setSimilar(QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000003"),
               {QStringLiteral("Ravi Sen"), QStringLiteral("空の音")});
    setSimilar(QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000004"),
               {QStringLiteral("Aarav Mehta")});
    setSimilar(QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000005"),
               {QStringLiteral("Lumen Tide"), QStringLiteral("Coastline Echo")});
    m_server.route("POST", similarPath(), [this](const FakeServer::Request &request) { return similar(request); });
}

void FakeListenBrainz::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

void FakeListenBrainz::setSimilar(const QString &mbid, const QStringList &names)
{
    // Replaces an earlier list for the same id, so a test can redefine a built-in artist or give
    // it an empty list.
    m_similar.insert(mbid, names);
}

FakeServer::Response FakeListenBrainz::similar(const FakeServer::Request &request) const
{
    const auto refused = FakeServer::Response::json(QByteArrayLiteral("{\"error\":\"bad request\"}"), 400);
    boost::system::error_code error;
    const boost::json::value body = boost::json::parse(request.body.toStdString(), error);
    if (error || !body.is_array())
        return refused;
    boost::json::array answer;
    for (const boost::json::value &entry : body.get_array()) {
        // An entry that is not an object leaves this null, and the check below then refuses it
        // before get_object() is reached; the order of its conditions matters.
        const boost::json::value *ids = entry.is_object() ? entry.get_object().if_contains("artist_mbids") : nullptr;
        if (!ids || !ids->is_array() || !entry.get_object().contains("algorithm"))
            return refused;
        for (const boost::json::value &id : ids->get_array()) {
            // One bad id refuses the whole request and drops the results already gathered for
            // earlier ids.
            if (!id.is_string())
                return refused;
            const QString mbid = QString::fromStdString(std::string(id.get_string()));
            // Scores start afresh for each id: three names get 1000, 900 and 800. An unknown id
            // has an empty list and adds nothing.
            int score = 1000;
            for (const QString &name : m_similar.value(mbid)) {
                boost::json::object artist;
                // Made from the first eight characters of the asked id and the score, as in
                // "6f1a3c0e-similar-1000".
                artist["artist_mbid"] = QStringLiteral("%1-similar-%2").arg(mbid.left(8)).arg(score).toStdString();
                artist["name"] = name.toStdString();
                artist["comment"] = "";
                artist["type"] = "Group";
                artist["gender"] = nullptr;
                artist["score"] = score;
                // Ties the entry to the id it was asked for, which its place in the flat list does
                // not show.
                artist["reference_mbid"] = mbid.toStdString();
                answer.push_back(artist);
                score -= 100;
            }
        }
    }
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(answer)));
}
