#include "support/fakes/spotify/linked_spotify_rig.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <memory>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

LinkedSpotifyRig::LinkedSpotifyRig(const QUrl &apiBase)
    : folder(QCoro::waitFor(openAppDataFolder()))
{
    accounts.setScope(allScopes());
    SpotifySettings settings = api.settings();
    if (apiBase.isValid())
        settings.apiBase = apiBase;
    account = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()), settings, clock);
}

LinkedSpotifyRig::~LinkedSpotifyRig()
{
    account.reset();
}

QString LinkedSpotifyRig::allScopes()
{
    return SpotifyAccount::requestedScopes();
}

bool LinkedSpotifyRig::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

bool LinkedSpotifyRig::link(const QString &scope)
{
    return linkAccount(*account, scope);
}

bool LinkedSpotifyRig::linkAccount(SpotifyAccount &target, const QString &scope)
{
    SpotifyAccount *linked = &target;
    boost::json::object map;
    map["access_token"] = accounts.issueAccessToken().toStdString();
    map["refresh_token"] = accounts.issueRefreshToken().toStdString();
    map["expires_at"] = clock.nowMs() + 3600 * 1000;
    map["scope"] = scope.toStdString();
    linked->tokenFileQueue().flush(); // a delete still queued would land after this write
    folder.protectedFile(SpotifyAccount::tokenFileName()).writeText(QString::fromStdString(boost::json::serialize(map)));
    // The load ends with a profile fetch; it must be over before the clock goes with the rig. A
    // Web API that never answers is timed out on the clock.
    auto done = std::make_shared<bool>(false);
    [](SpotifyAccount *loading, std::shared_ptr<bool> loaded) -> QCoro::Task<void> {
        co_await loading->loadStoredTokens();
        *loaded = true;
    }(linked, done);
    for (int round = 0; round < 500 && !*done; ++round) {
        QTest::qWait(5);
        if (round >= 20)
            clock.advance(1000);
    }
    return *done && linked->isConnected();
}
