/*
 * Pairs each service's override name with the public address used by default. The defaults hold no
 * path, because MetadataService joins its own paths, such as "/search", onto them; an override
 * takes the place of the whole base address.
 */
#include "services/metadata/metadata_endpoints.h"

#include "core/net/endpoints.h"

QUrl MetadataEndpoints::deezer()
{
    return Endpoints::base(QStringLiteral("DEEZER"), QUrl(QStringLiteral("https://api.deezer.com")));
}

QUrl MetadataEndpoints::musicBrainz()
{
    return Endpoints::base(QStringLiteral("MUSICBRAINZ"), QUrl(QStringLiteral("https://musicbrainz.org")));
}

QUrl MetadataEndpoints::listenBrainz()
{
    return Endpoints::base(QStringLiteral("LISTENBRAINZ"), QUrl(QStringLiteral("https://labs.api.listenbrainz.org")));
}

QUrl MetadataEndpoints::itunes()
{
    return Endpoints::base(QStringLiteral("ITUNES"), QUrl(QStringLiteral("https://itunes.apple.com")));
}

QUrl MetadataEndpoints::wikipedia()
{
    return Endpoints::base(QStringLiteral("WIKIPEDIA"), QUrl(QStringLiteral("https://en.wikipedia.org")));
}
