#pragma once

#include "core/records/collection.h"
#include "ui/artist/artist_card_action.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The play button of the "Latest release" card: loads the release's songs from its source and plays
// them from the first. Busy meanwhile (a second press does nothing); a release that fails to load
// or has no songs just stops being busy, with no message.
class LatestReleasePlayer : public ArtistCardAction
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LatestReleasePlayer(QObject *parent = nullptr);

    Q_INVOKABLE void play(const Collection &release);

private:
    static QCoro::Task<void> loadAndPlay(QPointer<LatestReleasePlayer> self, QPointer<AppStore> store, Collection release);
    static QCoro::Task<QList<Track>> songsOf(QPointer<AppStore> store, Collection release);
};
