#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A temporary folder set as $APPDATA for the life of the object, with the key file's folder
// ($XDG_CONFIG_HOME) and the song cache ($XDG_CACHE_HOME) inside it and the keyring switched off;
// the earlier values come back after.
class TempAppData
{
public:
    TempAppData();
    ~TempAppData();

    TempAppData(const TempAppData &) = delete;
    TempAppData &operator=(const TempAppData &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The base folder ($APPDATA itself).
    QString base() const { return m_dir.path(); }
    // The app's own folder inside it.
    QString appFolder() const { return m_dir.path() + QStringLiteral("/Tallowen"); }
    QString path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    // Where the data-protection key file goes.
    QString keyFolder() const { return m_dir.path() + QStringLiteral("/.config/tallowen"); }

    bool writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

private:
    struct SavedVariable {
        const char *name;
        QByteArray value;
        bool wasSet;
    };

    QTemporaryDir m_dir;
    QList<SavedVariable> m_saved;
};
