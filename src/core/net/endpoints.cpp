#include "core/net/endpoints.h"

#include <QHostAddress>
#include <QtDebug>

namespace {

// TALLOWEN_<SERVICE>_<SETTING> as the environment gives it, trimmed; empty when unset.
QString settingOf(const QString &variable)
{
    return qEnvironmentVariable(variable.toLatin1().constData()).trimmed();
}

} // namespace

QUrl Endpoints::base(const QString &service, const QUrl &realBase)
{
    const QString variable = QStringLiteral("TALLOWEN_%1_URL").arg(service);
    const QString value = settingOf(variable);
    if (value.isEmpty())
        return realBase;
    QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isAllowed(url) || url.hasQuery() || url.hasFragment()) {
        qWarning("%s is ignored: only https, or http to a loopback address, is accepted", qPrintable(variable));
        return realBase;
    }
    // Paths are appended to the base, so it must not end with a slash.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

QUrl Endpoints::audius()
{
    return base(QStringLiteral("AUDIUS"), QUrl(QStringLiteral("https://api.audius.co/v1")));
}

quint16 Endpoints::callbackPort(const QString &service, quint16 realPort)
{
    const QString variable = QStringLiteral("TALLOWEN_%1_CALLBACK_PORT").arg(service);
    const QString value = settingOf(variable);
    if (value.isEmpty())
        return realPort;
    bool ok = false;
    const uint port = value.toUInt(&ok);
    if (!ok || port < 1024 || port > 65535) {
        qWarning("%s is ignored: it must be a port from 1024 to 65535", qPrintable(variable));
        return realPort;
    }
    return quint16(port);
}

bool Endpoints::isAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool Endpoints::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}
