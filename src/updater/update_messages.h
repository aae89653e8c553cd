/*
 * Supplies the sentences UpdateService puts in its error text, either thrown inside an
 * UpdateError, passed straight to fail(), or handed to the HTTP client as its own messages. The
 * functions keep no state, and being inline they can be included by several sources without
 * clashing definitions.
 */
#pragma once

#include <QString>

// The updater's sentences for the updates card, each shown exactly as written here.
namespace UpdateMessages {

inline QString notReadable() { return QStringLiteral("The update information on the server isn’t readable."); }
inline QString notSigned() { return QStringLiteral("An update was found but isn’t signed by Tallowen, so it wasn’t downloaded."); }
inline QString notPublished() { return QStringLiteral("No update has been published yet."); }
// Statuses 200, 400 and 404 are handled apart in fetchManifest, so this one is for the rest: 503
// gives “answered 503.”
inline QString serverAnswered(int status) { return QStringLiteral("The update server answered %1.").arg(status); }
inline QString noConnection() { return QStringLiteral("No internet connection. Tallowen looks again later."); }
inline QString tooSlow() { return QStringLiteral("The update server is taking too long. Tallowen looks again later."); }
inline QString couldNotCheck() { return QStringLiteral("Couldn’t check for updates just now. Tallowen looks again later."); }
inline QString fileMissing(int status) { return QStringLiteral("The update’s file isn’t on the server (%1).").arg(status); }
inline QString fileTooBig() { return QStringLiteral("The update’s file is bigger than it should be, so it wasn’t kept."); }
// Also used when the byte count alone differs from the manifest.
inline QString fingerprintMismatch() { return QStringLiteral("The downloaded update didn’t match its fingerprint, so it wasn’t kept."); }
inline QString cannotInstallHere() { return QStringLiteral("Tallowen isn’t installed in a folder it can update. Download the new version instead."); }
inline QString folderHoldsOtherFiles() { return QStringLiteral("Tallowen’s folder holds files that aren’t part of Tallowen, so updating it in place could delete them. Download the new version instead."); }
// Takes one string: installRefusal joins several missing tools with ", " first.
inline QString toolsMissing(const QString &tools) { return QStringLiteral("Tallowen can’t update itself here because %1 isn’t installed. Download the new version instead.").arg(tools); }
inline QString lastInstallFailed() { return QStringLiteral("The last update couldn’t be installed. Tallowen will try again."); }

} // namespace UpdateMessages
