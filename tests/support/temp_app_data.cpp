#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempAppData::TempAppData()
{
    // The data folder, the protection key's folder outside it and the song cache; the user's
    // keyring and folders are never touched by a test, and no test finds another's songs.
    const QList<QPair<const char *, QByteArray>> overrides = {
        {"APPDATA", QFile::encodeName(m_dir.path())},
        {"XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.config"))},
        {"XDG_CACHE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.cache"))},
        {"TALLOWEN_KEYRING", QByteArrayLiteral("off")},
    };
    for (const auto &[name, value] : overrides) {
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
}

TempAppData::~TempAppData()
{
    for (const SavedVariable &saved : m_saved) {
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
}

bool TempAppData::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray TempAppData::readFile(const QString &relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
