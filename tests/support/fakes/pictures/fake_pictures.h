#pragma once

#include "support/fake_server.h"

#include <QString>

// Square PNGs in a colour of their own, drawn for any path under "/img/" of a fake service, so
// artwork addresses in fake answers show something in the app.
class FakePictures
{
public:
    // Routes GET "/img/..." on `server`; the picture's side comes from the first number in the
    // file name ("/img/7/1000x1000.png"), 250 when none.
    static void serveOn(FakeServer &server);
    static FakeServer::Response picture(const QString &path);
    // A PNG of `side` x `side` pixels whose colour follows from `seed`.
    static FakeServer::Response square(const QString &seed, int side);
};
