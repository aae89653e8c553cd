#pragma once

#include "support/raw_http_get.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Another local user of the machine (nobody), as an attacker on a shared computer would be. Only
// root can act as another user, so available() says whether this run can.
class OtherUser
{
public:
    static constexpr uint Uid = 65534;

    static bool available();
    // Runs python3 with `script` and `arguments` as that user, from "/", and gives what it printed
    // (standard output and errors together).
    static QByteArray runPython(const QString &script, const QStringList &arguments, int timeoutMs = 20000);
    // One GET of `target` to 127.0.0.1:`port` from that user's process.
    static RawHttpAnswer httpGet(quint16 port, const QByteArray &target);
};
