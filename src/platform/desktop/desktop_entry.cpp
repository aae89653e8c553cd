/*
 * Reads a desktop entry file and splits its Exec value into a program and arguments without a
 * shell. Escapes are undone in two layers whose order matters: those of values in general as each
 * line is read, then the quoting and field codes of Exec once all lines are known. Only a visible
 * application entry with a usable command line yields a result. Whether its program is installed
 * is a separate question, looked up afresh on each call.
 */
#include "platform/desktop/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A string value of the entry: \s, \n, \t, \r and \\ stand for their characters.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Both characters are consumed at once, so two backslashes and an n give a backslash and
        // an n, not a line break. An unknown pair keeps its backslash, which leaves an escaped
        // quote for splitCommandLine to handle.
        const QChar next = value.at(++i);
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + next;
    }
    return out;
}

QString programOnPath(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A name with a slash is not looked up on PATH. It must be absolute, as a relative one would
    // depend on the working folder.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isAbsolute() && file.isFile() && file.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    QFile file(path);
    if (file.size() > MaxFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check or that
    // reports no true size.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return std::nullopt;
    return parse(QString::fromUtf8(bytes), path);
}

std::optional<DesktopEntry> DesktopEntry::parse(const QString &text, const QString &path)
{
    bool inMainGroup = false;
    QString type;
    QString exec;
    bool hidden = false;
    DesktopEntry entry;
    entry.m_path = path;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Trimming also drops the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group, such as "[Desktop Action new]", switches reading off, so its Name
            // and Exec cannot replace the main ones.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        // Only the first equals sign divides the line: "Exec=env A=b app" keeps "env A=b app" as
        // its value. When a key is repeated, the last one wins.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // Localised keys (Name[de]) are left to the desktop's menus.
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            entry.m_name = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.m_tryExec = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    if (type != QLatin1String("Application") || hidden)
        return std::nullopt;
    // Split only after the loop, because %c needs the name and Name may stand below Exec.
    std::optional<QStringList> commandLine = splitCommandLine(exec, entry.m_name, path);
    if (!commandLine)
        return std::nullopt;
    entry.m_commandLine = std::move(*commandLine);
    return entry;
}

std::optional<QStringList> DesktopEntry::splitCommandLine(const QString &exec, const QString &name, const QString &path)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    // An argument made only of field codes for files or addresses stands for nothing and goes.
    bool literal = false;
    const auto finish = [&] {
        // For "app %U" the code leaves current empty and literal false, so only "app" remains. A
        // written "" sets literal and is kept as an empty argument.
        if (inArgument && (literal || !current.isEmpty()))
            arguments.append(current);
        current.clear();
        inArgument = false;
        literal = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Inside quotes, blanks and percent signs are ordinary characters, and a backslash escapes
        // only the four characters tested below; before others it stays.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                const QChar next = exec.at(i + 1);
                if (next == QLatin1Char('"') || next == QLatin1Char('`') || next == QLatin1Char('$')
                    || next == QLatin1Char('\\')) {
                    current += next;
                    ++i;
                } else {
                    current += c;
                }
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            finish();
            continue;
        }
        inArgument = true;
        // A quote may open in the middle of a word: a"b c"d becomes the single argument "ab cd".
        if (c == QLatin1Char('"')) {
            quoted = true;
            literal = true;
            continue;
        }
        // Values are put in after the split at blanks, so a name with spaces stays within one
        // argument. A percent sign at the very end is taken as it is.
        if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%'))
                current += QLatin1Char('%');
            else if (code == QLatin1Char('c'))
                current += name;
            else if (code == QLatin1Char('k'))
                current += path;
            // Files, addresses and the icon: nothing is handed to the settings we start.
            continue;
        }
        current += c;
        literal = true;
    }
    // A quote that is never closed makes the whole entry unusable, as the end of the argument is
    // unknown.
    if (quoted)
        return std::nullopt;
    // The last argument has no blank after it to end it.
    finish();
    // This keeps the rule that a parsed entry has a non-empty program as its first word.
    if (arguments.isEmpty() || arguments.constFirst().isEmpty())
        return std::nullopt;
    return arguments;
}

QString DesktopEntry::installedProgram() const
{
    // TryExec only decides whether the entry counts as installed; the program to start comes from
    // the command line.
    if (!m_tryExec.isEmpty() && programOnPath(m_tryExec).isEmpty())
        return QString();
    // value(0) gives an empty string for an empty list, so an entry without a command line reads
    // as not installed.
    return programOnPath(m_commandLine.value(0));
}
