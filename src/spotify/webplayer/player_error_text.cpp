/*
 * Turns the web player's raw error message into one of five fixed sentences by looking for key
 * words in it.
 */
#include "spotify/webplayer/player_error_text.h"

#include <initializer_list>

namespace {

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (text.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

} // namespace

QString playerErrorText(const QString &message)
{
    // The key words below are lower case, so the message has to be too.
    const QString text = message.toLower();
    // The first match wins: "authentication_error: premium required" gives the Premium sentence,
    // not the one about reconnecting.
    if (containsAny(text, {"premium", "account_error", "account error"}))
        return QStringLiteral("Playing this song needs Spotify Premium.");
    if (containsAny(text, {"authentication", "authorization", "token"}))
        return QStringLiteral("Please reconnect your account in Settings.");
    if (containsAny(text, {"autoplay", "activation"}))
        return QStringLiteral("Sound was blocked. Try again.");
    // "playback_error: " holds none of the key words and ends here.
    if (!containsAny(text, {"initialization", "eme", "drm"}))
        return QStringLiteral("Something went wrong playing this song. Try again.");
    return QStringLiteral("This computer can\u2019t play this song.");
}
