#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Trending chip the user chose, for as long as the app runs: it outlives the page when the
// user goes elsewhere and comes back, and is never saved.
class TrendingSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    using QObject::QObject;

    QString source() const { return m_source; }
    void setSource(const QString &source)
    {
        if (m_source == source)
            return;
        m_source = source;
        Q_EMIT sourceChanged();
    }

Q_SIGNALS:
    void sourceChanged();

private:
    QString m_source = QStringLiteral("mix");
};
