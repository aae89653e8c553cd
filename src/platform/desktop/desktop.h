#pragma once

#include "platform/desktop/desktop_entry.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The desktop's own handlers for addresses, and its Bluetooth settings. Only http and https
// addresses with a host and the app's "spotify:" ids are handed on, as one address and never
// through a shell; file: and every other scheme are refused.
class Desktop
{
public:
    // The application entries of Bluetooth settings we know, by desktop: GNOME's settings panel,
    // KDE's settings module and blueman's manager.
    static QStringList bluetoothSettingsEntries();
    // The installed Bluetooth settings, the running desktop's own first; none when none is installed.
    static std::optional<DesktopEntry> bluetoothSettings();
    static bool hasBluetoothSettings() { return bluetoothSettings().has_value(); }
    // Starts them as their entry says, without a shell and without waiting; false when none is
    // installed or the program did not start.
    static bool openBluetoothSettings();

    using UrlOpener = std::function<bool(const QUrl &url)>;

    // False when the address is refused or the desktop could not start its handler.
    static bool openUrl(const QUrl &url);
    static bool isOpenable(const QUrl &url);

    // Tests replace the desktop's opener; an empty function puts it back.
    static void setUrlOpener(UrlOpener opener);
};
