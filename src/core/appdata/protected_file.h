#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class DataProtector;

// One file whose bytes are a DataProtector blob of UTF-8 text. A file that exists but cannot be
// opened is moved aside (name + ".unreadable-" + time) before anything can be written over it;
// one that only a silent keyring could open stays in place and is not written this run.
class ProtectedFile
{
public:
    enum class State {
        Missing,
        Opened,     // bytes: the plain content
        Plain,      // not one of our blobs; bytes: the file as it is (a file of an older version)
        Unreadable, // a damaged blob, or one made with a key we do not have
        Withheld,   // could not be opened while a key source was silent; kept and not written
    };
    struct Content {
        State state = State::Missing;
        QByteArray bytes;
    };

    ProtectedFile(const QString &path, std::shared_ptr<DataProtector> protector);

    QString path() const { return m_path; }

    // The text, or none when missing or unreadable (an unreadable file is moved aside first).
    std::optional<QString> readText() const;
    // Protects and replaces the file. When there is no key, or the file is withheld, nothing is
    // written and the old content stays. Throws std::runtime_error when the write itself fails.
    void writeText(const QString &text) const;
    void writeBytes(const QByteArray &utf8) const;
    // Deletes the file if it exists; failures are swallowed.
    void remove() const;

    // The raw outcome of a read, for readers with an older plain format to fall back on.
    Content read() const;
    // Renames the file to name + ".unreadable-" + the local time, dropping an older such copy of
    // the same file. When that fails the file is withheld instead, so it is still never
    // overwritten. Returns the new path, or empty.
    QString moveAside() const;

private:
    QString m_path;
    std::shared_ptr<DataProtector> m_protector;
};
