#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running Tallowen per user and app data folder. The first start holds a lock file and listens
// on a local socket in the user's private runtime folder; a later start asks it to raise its window
// and then leaves.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // "Tallowen-" and the decimal FNV-1a 64 hash of the UTF-8 bytes of the app data base folder.
    static QString instanceKey(const QString &appDataBase);
    static quint64 fnv1a64(const QByteArray &bytes);

    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Role { Primary, Secondary, Unguarded };

    // Decides who runs. Secondary: the running instance was asked to raise its window. Unguarded:
    // no private folder could be had, so this start runs without the rule rather than not at all.
    Role claim();

    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void raiseRequested();

private:
    bool askPrimaryToRaise();
    void acceptConnection();

    QString m_key;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

// The user's private runtime folder ($XDG_RUNTIME_DIR, or a 0700 folder of our own under /tmp),
// checked to be a real folder owned by this user that nobody else can enter. Empty when none is.
QString privateRuntimeFolder();
