/*
 * Turns the key given as a build macro into a QString; without the macro compilation stops.
 */
#include "account/session/account_server_settings.h"

#ifndef TALLOWEN_ACCOUNT_PUBLISHABLE_KEY
#error "The account server's publishable key comes from the build (src/CMakeLists.txt)"
#endif

QString AccountServerSettings::publishableKey()
{
    return QStringLiteral(TALLOWEN_ACCOUNT_PUBLISHABLE_KEY);
}
