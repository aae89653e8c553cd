/*
 * Appends time-stamped lines to a text file and cuts that file down when it has grown too large.
 * Each call opens the file anew and checks the size first, so no handle is held between calls.
 */
#include "spotify/webplayer/player_log.h"

#include "core/time/clock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

PlayerLog::PlayerLog(QString path)
    : PlayerLog(std::move(path), Clock::system())
{
}

PlayerLog::PlayerLog(QString path, Clock &clock)
    : m_path(std::move(path))
    , m_clock(clock)
{
}

void PlayerLog::log(const QString &message) const
{
    // An empty path turns logging off.
    if (m_path.isEmpty())
        return;
    // Trimming replaces the file, so it has to happen before the file is opened for appending.
    trimIfLarge();
    const QString time = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    QString line = message;
    // A line break left in the message would look like a further entry without a time.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QFile file(m_path);
    // Asked before opening, which creates the file.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (!existed)
        file.setPermissions(OwnerOnly);
    file.write((time + QStringLiteral("  ") + line + QLatin1Char('\n')).toUtf8());
}

void PlayerLog::trimIfLarge() const
{
    const QFileInfo info(m_path);
    if (!info.exists() || info.size() <= TrimAboveBytes)
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The limit counts bytes but the kept part counts characters: a log of 420000 ASCII characters
    // keeps those from 266400 on.
    qsizetype start = qMax<qsizetype>(0, text.size() - KeepCharacters);
    // Never start inside a surrogate pair.
    if (start > 0 && start < text.size() && text.at(start).isLowSurrogate())
        ++start;
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.setPermissions(OwnerOnly);
    out.write(QStringView(text).mid(start).toUtf8());
    // The old log stays in place until this succeeds.
    out.commit();
}

QString PlayerLog::oneLine(const QString &text, int maxCharacters)
{
    QString line = text;
    // Replaced as a pair first, so a CR LF becomes one blank and not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line.size() > maxCharacters) {
        qsizetype cut = maxCharacters;
        // Looks at the character before the cut, so the limit must be at least 1.
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line = line.left(cut) + QChar(0x2026);
    }
    return line;
}
