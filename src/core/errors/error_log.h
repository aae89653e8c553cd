#pragma once

#include <QString>

class Clock;

// errors.log: plain UTF-8, one entry per unexpected error ("<local time>  <error>\n<stack>\n\n"),
// cut to its second half once it passes 512 KiB. Writing never fails towards the caller, and
// secrets in error texts (tokens, codes, keys) are blanked before they reach the disk.
class ErrorLog
{
public:
    static constexpr qint64 MaxBytes = 524'288;

    explicit ErrorLog(const QString &path);
    ErrorLog(const QString &path, Clock &clock);

    // "<base>/Tallowen/errors.log", in the app data folder's base, so the log stays private
    // to the user even without $APPDATA.
    static QString defaultPath();

    QString path() const { return m_path; }

    // appendErrorLog: an empty stack is written as the word null.
    void append(const QString &error, const QString &stack) const noexcept;

    // The text with the values of secret query parameters, JSON fields and bearer tokens
    // replaced by "<redacted>".
    static QString redact(const QString &text);

private:
    void cutToSecondHalf() const;

    QString m_path;
    Clock *m_clock;
};
