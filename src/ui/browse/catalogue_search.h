#pragma once

#include "core/records/track.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>

class AppStore;

// The search behind the search results: Audius alone, or, while Spotify is linked, the Spotify
// catalogue and Audius side by side with Spotify's songs first. Nothing is left out or merged: a
// song both services know stands twice. One side failing counts as no songs from it, and its
// sentence goes with the other side's songs; the search fails only when neither side found
// anything and one of them failed.
class CatalogueSearch
{
public:
    // A service that failed while the other one answered.
    struct Failure {
        QString service; // "Spotify" or "Audius"
        QString message; // its finished sentence
    };
    struct Result {
        QList<Track> tracks;
        QList<Failure> failures;
    };

    // Audius songs in one search.
    static constexpr int AudiusLimit = 60;

    // The text as it goes to Spotify: one quoted phrase, so quotes, backslashes and field names in
    // the text are words to look for and never filters of their own.
    static QString spotifyQuery(const QString &text);
    // The sentence of a failed search of `service`: the service's own when it gave one.
    static QString failureSentence(const std::exception_ptr &failure, const QString &service);

    // The store's services outlive every search.
    static QCoro::Task<Result> run(AppStore &store, QString query);
};
