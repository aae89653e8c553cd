/*
 * Hands addresses to the desktop once their scheme is accepted, and finds and starts Bluetooth
 * settings from the installed application entries. The search goes by the running desktop's
 * preference first and by folder second, and an entry counts only when its program is installed as
 * well. The only state is the replaceable opener, which lives as long as the process.
 */
#include "platform/desktop/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

Desktop::UrlOpener &replacedOpener()
{
    // Built on first use, so it does not depend on the order in which other statics are set up.
    static Desktop::UrlOpener opener;
    return opener;
}

} // namespace

bool Desktop::openUrl(const QUrl &url)
{
    // The check comes before the replaced opener too, so a test opener is never called with a
    // refused address.
    if (!isOpenable(url))
        return false;
    if (const auto &opener = replacedOpener())
        return opener(url);
    // Qt starts the desktop's launcher (xdg-open or the portal) with the address as one argument.
    return QDesktopServices::openUrl(url);
}

bool Desktop::isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("spotify")) {
        static const QRegularExpression id(QStringLiteral("^spotify(:[A-Za-z0-9._-]+)+$"));
        return id.match(url.toString(QUrl::FullyEncoded)).hasMatch();
    }
    return false;
}

void Desktop::setUrlOpener(UrlOpener opener)
{
    replacedOpener() = std::move(opener);
}

QStringList Desktop::bluetoothSettingsEntries()
{
    const QStringList gnome{QStringLiteral("gnome-bluetooth-panel.desktop")};
    const QStringList kde{QStringLiteral("kcm_bluetooth.desktop")};
    const QStringList blueman{QStringLiteral("blueman-manager.desktop")};
    // "ubuntu:GNOME", "KDE", ...: the running desktop's own settings come first.
    const QStringList running = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'));
    if (running.contains(QLatin1String("KDE")))
        return kde + gnome + blueman;
    return gnome + kde + blueman;
}

std::optional<DesktopEntry> Desktop::bluetoothSettings()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &name : bluetoothSettingsEntries()) {
        // The first folder that has the entry decides, as in the desktop's menus.
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(name);
            if (!QFile::exists(path))
                continue;
            const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
            if (entry && !entry->installedProgram().isEmpty())
                return entry;
            // An unusable entry still hides the same name in later folders; the search moves on to
            // the next name.
            break;
        }
    }
    return std::nullopt;
}

bool Desktop::openBluetoothSettings()
{
    const std::optional<DesktopEntry> entry = bluetoothSettings();
    if (!entry)
        return false;
    const QString program = entry->installedProgram();
    if (program.isEmpty())
        return false;
    // The resolved program replaces the first word of the command line, so mid(1) passes only the
    // arguments. Parsing has made sure that first word exists.
    return QProcess::startDetached(program, entry->commandLine().mid(1));
}
