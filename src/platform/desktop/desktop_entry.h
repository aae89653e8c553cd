#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One application entry of the desktop (a .desktop file under an applications folder): its name
// and the program with its arguments that start it, read the way the desktop's own menus read
// them. The command line is split into arguments here, so it is started without a shell.
class DesktopEntry
{
public:
    // A file larger than this is no entry of ours to read.
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    // The entry of the file: an application that is not hidden and whose command line reads; none
    // otherwise (missing, unreadable, another type, a broken command line).
    static std::optional<DesktopEntry> read(const QString &path);
    // The same, from the file's text.
    static std::optional<DesktopEntry> parse(const QString &text, const QString &path = QString());

    // The Exec value as program and arguments, field codes resolved or dropped; none when it
    // cannot be read (an open quote, nothing left).
    static std::optional<QStringList> splitCommandLine(const QString &exec, const QString &name = QString(),
                                                       const QString &path = QString());

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    // The program as the entry names it, then its arguments.
    QStringList commandLine() const { return m_commandLine; }
    // The program to start: the entry's, found on PATH when it names no folder; empty when it is
    // not installed (nor the program its TryExec names).
    QString installedProgram() const;

private:
    QString m_name;
    QString m_path;
    QString m_tryExec;
    QStringList m_commandLine;
};
