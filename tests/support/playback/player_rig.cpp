#include "support/playback/player_rig.h"

PlayerRig::PlayerRig(double volume)
{
    auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
    engine = fakeEngine.get();
    auto fakeFiles = std::make_unique<FakeSongFiles>();
    files = fakeFiles->state();
    player = std::make_unique<Player>(clock, std::move(fakeEngine), std::move(fakeFiles), volume, std::nullopt);
    player->attachSpotifyPlayback(&spotify);
    player->setListenHandler([this](const Track &track, qint64 ms, bool end, const QDateTime &at) {
        listens.append(ListenEvent{track, at, ms, end});
    });
    QObject::connect(player.get(), &Player::changed, player.get(), [this] {
        notes << playStateText(player->state()).mid(10) + QLatin1Char('|') + player->message();
    });
}

Track PlayerRig::song(const QString &id, const QString &source, qint64 seconds)
{
    Track track;
    track.id = id;
    track.title = QStringLiteral("Song ") + id;
    track.artist = QStringLiteral("Artist ") + id;
    track.source = source;
    track.duration = seconds;
    if (source == QLatin1String("spotify"))
        track.uri = QStringLiteral("spotify:track:") + id;
    return track;
}

QList<Track> PlayerRig::songs(const QStringList &ids)
{
    QList<Track> list;
    for (const QString &id : ids)
        list.append(song(id));
    return list;
}

void PlayerRig::play(const Track &track, std::optional<QList<Track>> queue, std::optional<int> index)
{
    player->play(track, std::move(queue), index);
}

void PlayerRig::start(const Track &track, std::optional<QList<Track>> queue, std::optional<int> index)
{
    play(track, std::move(queue), index);
    clock.advance(Player::StartCheckMs);
}

QStringList PlayerRig::queueIds() const
{
    QStringList ids;
    for (const Track &track : player->queue())
        ids << track.id;
    return ids;
}

QList<double> PlayerRig::levelsSince(int from) const
{
    QList<double> levels;
    const QStringList calls = engine->calls();
    for (int i = from; i < calls.size(); ++i) {
        if (calls.at(i).startsWith(QLatin1String("setVolume ")))
            levels << calls.at(i).mid(10).toDouble();
    }
    return levels;
}
