#pragma once

#include "app/store/app_store.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


// Opens a "Fans also like" suggestion. One with an id opens its artist page at once; one named only
// (a suggestion from outside our two sources) is looked up in the Spotify catalogue while Spotify
// is linked, and otherwise, or when that finds nothing or fails, becomes a catalogue search of its
// name on Explore (not added to the recent searches). Busy while it looks, on every path.
class RelatedArtistOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit RelatedArtistOpener(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    bool busy() const { return m_busy; }

    // The suggestion's name, id and source; `colour` becomes the page's, `origin` the banner's start.
    Q_INVOKABLE void open(const QString &name, const QString &id, const QString &source, const QColor &colour,
                          const QVariant &origin);

Q_SIGNALS:
    void storeChanged();
    void busyChanged();

private:
    static QCoro::Task<void> findAndOpen(QPointer<RelatedArtistOpener> self, QPointer<AppStore> store, QString name,
                                         QColor colour, QVariant origin);
    void setBusy(bool busy);

    QPointer<AppStore> m_store;
    bool m_busy = false;
};
