#include "updater/install/install_script.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString sibling(const QString &installFolder, const QString &suffix)
{
    const QFileInfo info(QDir::cleanPath(installFolder));
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + suffix);
}

} // namespace

QString InstallScript::stagingFolderFor(const QString &installFolder)
{
    return sibling(installFolder, QStringLiteral(".update-new"));
}

QString InstallScript::previousFolderFor(const QString &installFolder)
{
    return sibling(installFolder, QStringLiteral(".update-old"));
}

QString InstallScript::quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString InstallScript::text() const
{
    const QString install = QDir::cleanPath(installFolder);
    QStringList lines;
    lines << QStringLiteral("#!/bin/sh")
          << QStringLiteral("# Installs a downloaded Tallowen update once the app has ended. Written by the app for one run.")
          << QStringLiteral("zip=%1").arg(quoted(archivePath))
          << QStringLiteral("sha=%1").arg(quoted(archiveSha256))
          << QStringLiteral("install=%1").arg(quoted(install))
          << QStringLiteral("stage=%1").arg(quoted(stagingFolderFor(install)))
          << QStringLiteral("old=%1").arg(quoted(previousFolderFor(install)))
          << QStringLiteral("result=%1").arg(quoted(resultPath))
          << QStringLiteral("entries=%1").arg(quoted(entriesPath))
          << QStringLiteral("pid=%1").arg(processId)
          << QStringLiteral("version=%1").arg(quoted(runningVersion))
          << QString()
          << QStringLiteral("# Wait at most 60 s for the app to end (a process that is only a zombie has ended).")
          << QStringLiteral("i=0")
          << QStringLiteral("while [ \"$i\" -lt 300 ] && kill -0 \"$pid\" 2>/dev/null; do")
          << QStringLiteral("    state=$(sed -n 's/^.*) \\([A-Za-z]\\).*$/\\1/p' \"/proc/$pid/stat\" 2>/dev/null)")
          << QStringLiteral("    [ \"$state\" = Z ] && break")
          << QStringLiteral("    sleep 0.2")
          << QStringLiteral("    i=$((i + 1))")
          << QStringLiteral("done")
          << QStringLiteral("sleep 0.7")
          << QString()
          << QStringLiteral("install_update() {")
          << QStringLiteral("    # A swap cut short earlier left the only installation in the old folder: put it back first.")
          << QStringLiteral("    if [ ! -e \"$install\" ] && [ -d \"$old\" ]; then mv \"$old\" \"$install\" || return 1; fi")
          << QStringLiteral("    rm -rf \"$stage\" \"$old\" || return 1")
          << QStringLiteral("    # The archive must still be the one that was downloaded and checked.")
          << QStringLiteral("    [ -f \"$zip\" ] || return 1")
          << QStringLiteral("    actual=$(sha256sum < \"$zip\" | cut -d ' ' -f 1)")
          << QStringLiteral("    [ \"$actual\" = \"$sha\" ] || return 1")
          << QStringLiteral("    # No entry may point outside the new folder: no absolute names, no \"..\".")
          << QStringLiteral("    bsdtar -tf \"$zip\" > \"$entries\" || return 1")
          << QStringLiteral("    if grep -q -e '^/' -e '^\\.\\.$' -e '^\\.\\./' -e '/\\.\\./' -e '/\\.\\.$' \"$entries\"; then return 1; fi")
          << QStringLiteral("    mkdir \"$stage\" || return 1")
          << QStringLiteral("    bsdtar -xf \"$zip\" -C \"$stage\" || return 1")
          << QStringLiteral("    # Only plain files and folders: no symbolic or hard links, no devices.")
          << QStringLiteral("    [ -z \"$(find \"$stage\" ! -type f ! -type d -print | head -n 1)\" ] || return 1")
          << QStringLiteral("    [ -z \"$(find \"$stage\" -type f -links +1 -print | head -n 1)\" ] || return 1")
          << QStringLiteral("    [ -f \"$stage/tallowen\" ] && [ -f \"$stage/data/app.so\" ] || return 1")
          << QStringLiteral("    chmod u+x \"$stage/tallowen\" || return 1")
          << QStringLiteral("    # The old installation stays until the new one is in place.")
          << QStringLiteral("    mv \"$install\" \"$old\" || return 1")
          << QStringLiteral("    if ! mv \"$stage\" \"$install\"; then")
          << QStringLiteral("        mv \"$old\" \"$install\"")
          << QStringLiteral("        return 1")
          << QStringLiteral("    fi")
          << QStringLiteral("    rm -rf \"$old\"")
          << QStringLiteral("    return 0")
          << QStringLiteral("}")
          << QString()
          << QStringLiteral("if install_update; then outcome=\"ok $version\"; else outcome=\"failed $version\"; fi")
          << QStringLiteral("rm -rf \"$stage\" \"$entries\"")
          << QStringLiteral("printf '%s\\n' \"$outcome\" > \"$result.tmp\" && mv -f \"$result.tmp\" \"$result\"");
    if (restart) {
        lines << QStringLiteral("cd / && setsid \"$install/tallowen\" < /dev/null > /dev/null 2>&1 &");
    } else {
        lines << QStringLiteral("# (not opening it again)");
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
