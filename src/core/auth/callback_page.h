#pragma once

#include <QString>

// The small page a browser shows at the end of a sign-in: one card with the note badge, the
// heading and the message. Both texts are HTML-escaped, so nothing passed in can add markup.
QString callbackPageHtml(const QString &heading, const QString &message);
