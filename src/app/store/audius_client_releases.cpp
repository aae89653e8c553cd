#include "app/store/audius_client_releases.h"

#include "services/audius/audius_client.h"

AudiusClientReleases::AudiusClientReleases(AudiusClient &client)
    : m_client(client)
{
}

QCoro::Task<QList<Collection>> AudiusClientReleases::userCollections(QString userId)
{
    auto request = m_client.fetchAudiusUserCollections(std::move(userId));
    co_return co_await std::move(request);
}

QCoro::Task<QList<AudiusReleaseSource::DatedTrack>> AudiusClientReleases::artistTracks(QString userId)
{
    auto request = m_client.fetchAudiusArtistTracks(std::move(userId));
    const QList<AudiusDatedTrack> tracks = co_await std::move(request);
    QList<DatedTrack> dated;
    dated.reserve(tracks.size());
    for (const AudiusDatedTrack &track : tracks)
        dated.append({track.track, track.releaseDate});
    co_return dated;
}
