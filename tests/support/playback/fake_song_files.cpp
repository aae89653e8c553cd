#include "support/playback/fake_song_files.h"

#include <stdexcept>

QCoro::Task<QString> FakeSongFiles::songFile(Track track, bool redownload)
{
    const std::shared_ptr<State> state = m_state;
    state->requests.append({track.id, redownload});
    if (state->failing.contains(track.id))
        throw std::runtime_error("download failed");
    if (state->held.contains(track.id)) {
        auto &pending = state->waiting[track.id];
        if (!pending)
            pending = std::make_shared<PendingResult<QString>>();
        const auto waitFor = pending;
        co_return co_await waitFor->wait();
    }
    co_return pathFor(track.id);
}

void FakeSongFiles::State::hold(const QString &trackId)
{
    held.insert(trackId);
}

void FakeSongFiles::State::release(const QString &trackId)
{
    held.remove(trackId);
    if (const auto pending = waiting.take(trackId))
        pending->settle(FakeSongFiles::pathFor(trackId));
}
