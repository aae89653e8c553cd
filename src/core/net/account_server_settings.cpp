#include "core/net/account_server_settings.h"

#include "core/net/endpoints.h"

#ifndef TALLOWEN_ACCOUNT_PUBLISHABLE_KEY
#error "The account server's publishable key comes from the build (src/CMakeLists.txt)"
#endif

AccountServerSettings AccountServerSettings::fromEnvironment()
{
    AccountServerSettings settings;
    settings.serverBase = defaultServerBase();
    settings.publishableKey = builtInPublishableKey();
    settings.callbackPort = Endpoints::callbackPort(QStringLiteral("ACCOUNT"), settings.callbackPort);
    return settings;
}

QUrl AccountServerSettings::defaultServerBase()
{
    return Endpoints::base(QStringLiteral("ACCOUNT"), QUrl(QStringLiteral("https://tallowen.supabase.co")));
}

QString AccountServerSettings::builtInPublishableKey()
{
    return QStringLiteral(TALLOWEN_ACCOUNT_PUBLISHABLE_KEY);
}
