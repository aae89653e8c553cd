/*
 * Builds the shell script that replaces the install folder after the app has ended. text() writes
 * one run's values as shell variables, and the fixed ScriptBody after them reads those names. The
 * body unpacks and checks the archive in the staging folder, renames the installation to the
 * previous folder and the staging folder into its place; if the second rename fails, the first is
 * undone. Until the swap the installation is left as it was, so a failed check costs only the
 * staging folder. With a restart, the previous folder is deleted once the started file appears,
 * and otherwise moved back.
 */
#include "updater/install/install_script.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Names a hidden neighbour of the install folder: "/opt/tallowen" with ".update-new" gives
// "/opt/.tallowen.update-new". The path is cleaned first because a trailing slash would leave
// fileName() empty and put the result inside the install folder.
QString sibling(const QString &installFolder, const QString &suffix)
{
    const QFileInfo info(QDir::cleanPath(installFolder));
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + suffix);
}

// Everything after the settings: the same for every install.
const char ScriptBody[] = R"SH(
# Whether process $1 still runs (a process that is only a zombie has ended).
alive() {
    kill -0 "$1" 2>/dev/null || return 1
    state=$(sed -n 's/^.*) \([A-Za-z]\).*$/\1/p' "/proc/$1/stat" 2>/dev/null)
    [ "$state" != Z ]
}

# Wait at most 60 s for the app to end.
i=0
while [ "$i" -lt 300 ] && alive "$pid"; do
    sleep 0.2
    i=$((i + 1))
done
sleep 0.7

# The entries of folder $1 that its install manifest does not list (everything when it has none);
# a link is foreign whatever its name.
foreign_entries() {
    if [ ! -f "$1/$manifest" ]; then
        printf '%s\n' "(no install manifest)"
        return
    fi
    find "$1" -mindepth 1 -type l -printf '%P\n'
    find "$1" -mindepth 1 ! -type l -printf '%P\n' | grep -Fxv -f "$1/$manifest"
}

install_update() {
    # A swap cut short earlier left the only installation in the old folder: put it back first.
    if [ ! -e "$install" ] && [ -d "$old" ]; then mv "$old" "$install" || return 1; fi
    rm -rf "$stage" "$old" || return 1
    # The archive must still be the one that was downloaded and checked.
    [ -f "$zip" ] || return 1
    actual=$(sha256sum < "$zip" | cut -d ' ' -f 1)
    [ "$actual" = "$sha" ] || return 1
    # No entry may point outside the new folder: no absolute names, no "..".
    bsdtar -tf "$zip" > "$entries" || return 1
    if grep -q -e '^/' -e '^\.\.$' -e '^\.\./' -e '/\.\./' -e '/\.\.$' "$entries"; then return 1; fi
    mkdir "$stage" || return 1
    bsdtar -xf "$zip" -C "$stage" || return 1
    # Only plain files and folders: no symbolic or hard links, no devices.
    [ -z "$(find "$stage" ! -type f ! -type d -print | head -n 1)" ] || return 1
    [ -z "$(find "$stage" -type f -links +1 -print | head -n 1)" ] || return 1
    [ -f "$stage/tallowen" ] && [ -f "$stage/data/app.so" ] || return 1
    chmod u+x "$stage/tallowen" || return 1
    # The folder that is swapped out, and later deleted, holds nothing but an install's own files.
    [ -z "$(foreign_entries "$install" | head -n 1)" ] || return 1
    # What this install puts there, for the next update to check against.
    { (cd "$stage" && find . -mindepth 1 -printf '%P\n') | grep -Fxv "$manifest"; printf '%s\n' "$manifest"; } \
        | LC_ALL=C sort -u > "$entries.manifest" || return 1
    mv "$entries.manifest" "$stage/$manifest" || return 1
    # The old installation stays until the new one has started.
    mv "$install" "$old" || return 1
    if ! mv "$stage" "$install"; then
        mv "$old" "$install"
        return 1
    fi
    return 0
}

write_result() {
    printf '%s\n' "$1 $version" > "$result.tmp" && mv -f "$result.tmp" "$result"
}

if install_update; then outcome=ok; else outcome=failed; fi

if [ "$outcome" = ok ] && [ "$restart" = yes ]; then
    # Said now, so the new version finds it as it starts; taken back below if it never shows.
    write_result ok
    said=ok
    rm -f "$started"
    ( cd / && TALLOWEN_UPDATE_STARTED="$started" exec setsid "$install/tallowen" < /dev/null > /dev/null 2>&1 ) &
    child=$!
    i=0
    while [ ! -e "$started" ] && alive "$child" && [ "$i" -lt $((wait_seconds * 5)) ]; do
        sleep 0.2
        i=$((i + 1))
    done
    if [ -e "$started" ]; then
        rm -rf "$old"
    else
        # No window in time, or it ended before one: the old version comes back.
        kill -TERM "-$child" 2>/dev/null
        sleep 1
        kill -KILL "-$child" 2>/dev/null
        if mv "$install" "$stage"; then
            if mv "$old" "$install"; then rm -rf "$stage"; else mv "$stage" "$install"; fi
        fi
        outcome=failed
    fi
    rm -f "$started"
elif [ "$outcome" = ok ]; then
    # Not started here, so nothing could bring the old one back: it goes now.
    rm -rf "$old"
fi

rm -rf "$stage" "$entries" "$entries.manifest"
# The new version may already have read and removed what was said; it is not said twice.
[ "${said:-}" = "$outcome" ] || write_result "$outcome"
if [ "$outcome" = failed ] && [ "$restart" = yes ]; then
    ( cd / && exec setsid "$install/tallowen" < /dev/null > /dev/null 2>&1 ) &
fi
)SH";

} // namespace

// The script deletes this folder before unpacking and again at its end, so nothing that has to
// last may be kept in it.
QString InstallScript::stagingFolderFor(const QString &installFolder)
{
    return sibling(installFolder, QStringLiteral(".update-new"));
}

// The name has to stay the same from one run to the next. If the install folder is missing and
// this one exists, the script takes it for a swap cut short and moves it back before anything is
// deleted; under another name that installation would not be found.
QString InstallScript::previousFolderFor(const QString &installFolder)
{
    return sibling(installFolder, QStringLiteral(".update-old"));
}

// Has to keep step with the commands ScriptBody calls. setsid, for one, puts the new version in a
// process group of its own, so the kill on a failed start reaches the processes in that group too.
QStringList InstallScript::requiredTools()
{
    return {QStringLiteral("bsdtar"), QStringLiteral("sha256sum"), QStringLiteral("setsid"), QStringLiteral("find"),
            QStringLiteral("grep"), QStringLiteral("sed"), QStringLiteral("sort")};
}

// A single quote cannot be escaped inside single quotes, so each one closes the word, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. Empty text gives '', still one word.
QString InstallScript::quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The names left of the equals signs are the ones ScriptBody uses, so renaming one means changing
// both. The process id, restart and wait_seconds go in unquoted, as they can only be numbers or
// yes and no. The wait is at least 1 s; the body polls five times a second, so 60 allows 300
// polls.
QString InstallScript::text() const
{
    // Cleaned once here, so install, stage and old all come from the same path and stay
    // neighbours, as the renames need.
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
          << QStringLiteral("started=%1").arg(quoted(startedPath))
          << QStringLiteral("manifest=%1").arg(quoted(manifestName()))
          << QStringLiteral("pid=%1").arg(processId)
          << QStringLiteral("version=%1").arg(quoted(runningVersion))
          << QStringLiteral("restart=%1").arg(restart ? QStringLiteral("yes") : QStringLiteral("no"))
          << QStringLiteral("wait_seconds=%1").arg(qMax(1, startWaitSeconds));
    // The settings come first because the body uses $pid as soon as it starts waiting. The body is
    // appended as it is and not passed through arg(), so its own percent signs, as in the printf
    // formats, are left alone.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::fromUtf8(ScriptBody);
}
