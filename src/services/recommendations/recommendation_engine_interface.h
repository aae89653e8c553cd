#pragma once

#include "core/notify/property_change_relay.h"
#include "core/records/track.h"
#include "services/taste/taste_model.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The made-for-you mix and the Explore feeds as the store drives them and the Explore page shows
// them: the mix with the artists it is drawn from and its rebuild, the listener's top artists, the
// "For you" feed's pages, and the genre tabs' pages. `changed` follows every change of the mix and
// its rebuild; each property also has its own signal. The RecommendationEngine implements it.
class RecommendationEngineInterface : public QObject
{
    Q_OBJECT
    // Empty before the first build.
    Q_PROPERTY(QList<Track> mix READ mix NOTIFY mixChanged)
    // The artist names the mix is drawn from.
    Q_PROPERTY(QStringList basedOn READ basedOn NOTIFY basedOnChanged)
    // A rebuild runs.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The last rebuild found nothing because of a failure.
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    // When the mix was built; invalid before the first build.
    Q_PROPERTY(QDateTime builtAt READ builtAt NOTIFY builtAtChanged)

public:
    using QObject::QObject;

    virtual const QList<Track> &mix() const = 0;
    virtual QStringList basedOn() const = 0;
    virtual bool loading() const = 0;
    virtual bool failed() const = 0;
    virtual std::optional<qint64> builtAtMs() const = 0;
    QDateTime builtAt() const
    {
        const std::optional<qint64> at = builtAtMs();
        return at ? QDateTime::fromMSecsSinceEpoch(*at) : QDateTime();
    }

    virtual bool mixEmpty() const = 0;
    // Old enough, or enough listens since, to be built again.
    virtual bool mixStale() const = 0;
    // A rebuild runs or is about to.
    virtual bool building() const = 0;
    // Starts a rebuild in the background, or leaves the running one to finish; the rebuild resets
    // the history's listen count.
    Q_INVOKABLE virtual void refreshMix(bool force = false) = 0;

    // Up to six artists the history favours most (affinity above 0.2), best first; empty when it
    // shows no favourite.
    virtual QList<ArtistAffinity> topArtists() const = 0;

    // The next page of the "For you" feed; failures are thrown.
    virtual QCoro::Task<QList<Track>> nextForYouPage() = 0;
    // The "For you" feed starts again from its first page.
    Q_INVOKABLE virtual void resetForYouPaging() = 0;
    // Page `page` (from 0, 60 songs) of a genre tab ("" for no genre), leaving out what was heard
    // lately and the songs marked "Not interested"; the songs given are marked shown on Explore.
    // A page fails when no source gave a song and one of them failed.
    virtual QCoro::Task<QList<Track>> genreFeedPage(QString genre, int page) = 0;

Q_SIGNALS:
    void changed();
    void mixChanged();
    void basedOnChanged();
    void loadingChanged();
    void failedChanged();
    void builtAtChanged();

private:
    PropertyChangeRelay m_relay{this, &RecommendationEngineInterface::changed};
};
