/*
 * Sets up the metadata services for a test in one object: construction starts the fakes and
 * exports their addresses, destruction clears the variables.
 */
#pragma once

#include "support/fakes/deezer/fake_deezer.h"
#include "support/fakes/itunes/fake_itunes.h"
#include "support/fakes/listenbrainz/fake_listen_brainz.h"
#include "support/fakes/musicbrainz/fake_music_brainz.h"
#include "support/fakes/wikipedia/fake_wikipedia.h"

#include <QtGlobal>

// Every artist-metadata service faked at once, pointed at by this process's environment while the
// object lives.
struct MetadataFakes {
    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // variables never outlive the servers they name.
    FakeDeezer deezer;
    FakeMusicBrainz musicBrainz;
    FakeListenBrainz listenBrainz;
    FakeItunes itunes;
    FakeWikipedia wikipedia;

    MetadataFakes()
    {
        deezer.exportEnvironment();
        musicBrainz.exportEnvironment();
        listenBrainz.exportEnvironment();
        itunes.exportEnvironment();
        wikipedia.exportEnvironment();
    }

    ~MetadataFakes()
    {
        // Variables are removed, not restored to earlier values. A fake added above needs its
        // entry here too.
        for (const QString &name : {FakeDeezer::environmentVariable(), FakeMusicBrainz::environmentVariable(),
                                    FakeListenBrainz::environmentVariable(), FakeItunes::environmentVariable(),
                                    FakeWikipedia::environmentVariable()}) {
            qunsetenv(name.toLatin1().constData());
        }
    }

    // A copy's destructor would clear the variables while the first object still needs them.
    MetadataFakes(const MetadataFakes &) = delete;
    MetadataFakes &operator=(const MetadataFakes &) = delete;
};
