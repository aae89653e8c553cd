#pragma once

#include <QString>

// Opens a web page (or a "spotify:" id) in the user's browser through the desktop. Returns once
// the launcher has been started; throws BrowserOpenError when the address is refused or nothing
// could be started.
void openInBrowser(const QString &address);
