#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

// Protects the app's state files for the current user: AES-256-GCM with a 32-byte key kept in the
// user's keyring (Secret Service) or, when no keyring answers, in a 0600 key file outside the app
// data folder. A blob is "TLW1" | 12-byte nonce | ciphertext | 16-byte tag; the file name is the
// associated data, so a blob copied over another file does not open.
class DataProtector
{
public:
    static constexpr int KeySize = 32;
    static constexpr int NonceSize = 12;
    static constexpr int TagSize = 16;
    static constexpr char Magic[] = "TLW1";
    static constexpr int MagicSize = 4;

    struct Options {
        bool useKeyring = true;
        // Folder of the key file; empty means "<XDG config folder>/tallowen".
        QString keyFolder;
        int keyringTimeoutMs = 3000;
    };

    // Options from the environment: TALLOWEN_KEYRING=off leaves the keyring alone (tests, kiosks).
    static Options defaultOptions();

    // Finds the keys (never blocking the event loop for longer than the keyring's time-out) and
    // makes a new one only when no key exists anywhere it could look.
    static QCoro::Task<std::shared_ptr<DataProtector>> open(Options options);

    // `keys.front()` protects; every key is tried when opening. `partial`: a key source did not
    // answer, so a blob none of the keys opens may still be the user's good data.
    explicit DataProtector(std::vector<QByteArray> keys, bool partial = false);

    bool hasKey() const { return !m_keys.empty(); }
    bool isPartial() const { return m_partial; }
    int keyCount() const { return int(m_keys.size()); }

    // None when there is no key or the cipher fails.
    std::optional<QByteArray> protect(const QByteArray &plain, const QByteArray &associated) const;
    // None when the blob is malformed, was tampered with, or was made with a key not held here.
    std::optional<QByteArray> unprotect(const QByteArray &blob, const QByteArray &associated) const;
    // Whether the bytes are framed as one of our blobs (says nothing about whether they open).
    static bool isBlob(const QByteArray &bytes);

    // Files that could not be opened while a key source was silent: they are kept as they are and
    // never written over during this run.
    void withhold(const QString &path) { m_withheld.insert(path); }
    bool isWithheld(const QString &path) const { return m_withheld.contains(path); }

private:
    std::vector<QByteArray> m_keys;
    bool m_partial = false;
    QSet<QString> m_withheld;
};
