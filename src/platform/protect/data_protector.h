#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class Keyring;

// Protects the app's state files for the current user: AES-256-GCM with a 32-byte key kept in the
// user's keyring (Secret Service) or, when no keyring answers, in a 0600 key file outside the app
// data folder. A blob is "TLW1" | 12-byte nonce | ciphertext | 16-byte tag; the file name is the
// associated data, so a blob copied over another file does not open.
//
// A new key is only ever made when no sealed file exists in the data folder, so a key that merely
// could not be reached this time is never replaced by one that opens none of the user's files.
// Without any key the run goes on without protected data: nothing is read, moved or written.
class DataProtector
{
public:
    // Why this run has less than all of its protected data, said to the user once.
    enum class Shortfall {
        None,
        NoKey,    // no key could be found and files sealed with one exist: nothing is read or saved
        Withheld, // some files open only with a key the keyring did not give: they are kept as they are
    };

    static constexpr int KeySize = 32;
    static constexpr int NonceSize = 12;
    static constexpr int TagSize = 16;
    static constexpr char Magic[] = "TLW1";
    static constexpr int MagicSize = 4;

    // How long the keyring may take to answer. Nothing on screen waits for it (the window shows
    // the page background meanwhile), so it covers a person typing the keyring's unlock password
    // into the prompt the desktop shows.
    static constexpr int KeyringWaitMs = 30'000;

    struct Options {
        bool useKeyring = true;
        // Folder of the key file; empty means "<XDG config folder>/tallowen".
        QString keyFolder;
        int keyringTimeoutMs = KeyringWaitMs;
        // The keyring to ask; none means the desktop's own (KeyringKey with the time-out above).
        std::shared_ptr<const Keyring> keyring;
        // The folder of the sealed files (the app data folder): a key is made only when it holds
        // none. Empty: no folder to look at, as for a first start.
        QString sealedFolder;
    };

    // Options from the environment: TALLOWEN_KEYRING=off leaves the keyring alone (tests, kiosks).
    static Options defaultOptions();

    // Finds the keys (never blocking the event loop, and waiting for the keyring at most its
    // time-out). A new
    // key is made only when none is found and `sealedFolder` holds no sealed file: in the keyring
    // when it runs and says it has no entry of ours, else in the key file.
    static QCoro::Task<std::shared_ptr<DataProtector>> open(Options options);
    // Whether `folder` holds a file framed as one of our blobs (its subfolders are caches).
    static bool hasSealedFiles(const QString &folder);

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

    Shortfall shortfall() const;
    // The sentence for the user about the shortfall, or empty when nothing is missing.
    QString shortfallText() const;

    // After the sealed files were deleted on purpose ("Forget this PC"): nothing is withheld any
    // more, and a run without a key gets a new key file so it can save again. `keyFolder` as in
    // Options. False when no key could be made.
    bool startAfresh(const QString &keyFolder = {});

private:
    std::vector<QByteArray> m_keys;
    bool m_partial = false;
    QSet<QString> m_withheld;
};
