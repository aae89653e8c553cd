#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempAppData::TempAppData()
    : m_previous(qgetenv("APPDATA"))
    , m_hadPrevious(qEnvironmentVariableIsSet("APPDATA"))
{
    qputenv("APPDATA", QFile::encodeName(m_dir.path()));
}

TempAppData::~TempAppData()
{
    if (m_hadPrevious)
        qputenv("APPDATA", m_previous);
    else
        qunsetenv("APPDATA");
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
