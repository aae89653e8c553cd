#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder set as $APPDATA for the life of the object; the earlier value comes back after.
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

    bool writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
