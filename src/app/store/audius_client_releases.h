#pragma once

#include "app/store/audius_release_source.h"

class AudiusClient;

// The release feed's questions to Audius, asked through the shared web client.
class AudiusClientReleases : public AudiusReleaseSource
{
public:
    explicit AudiusClientReleases(AudiusClient &client);

    // The client answers an artist whose collections cannot be read with none.
    QCoro::Task<QList<Collection>> userCollections(QString userId) override;
    QCoro::Task<QList<DatedTrack>> artistTracks(QString userId) override;

private:
    AudiusClient &m_client;
};
