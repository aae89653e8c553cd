#pragma once

#include "ui/artist/artist_card_action.h"

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Opens a "Fans also like" suggestion. One with an id opens its artist page at once; one named only
// (a suggestion from outside our two sources) is looked up in the Spotify catalogue while Spotify
// is linked, and otherwise, or when that finds nothing or fails, becomes a catalogue search of its
// name on Explore (not added to the recent searches). Busy while it looks.
class RelatedArtistOpener : public ArtistCardAction
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RelatedArtistOpener(QObject *parent = nullptr);

    // The suggestion's name, id and source; `colour` becomes the page's, `origin` the banner's start.
    Q_INVOKABLE void open(const QString &name, const QString &id, const QString &source, const QColor &colour,
                          const QVariant &origin);

private:
    static QCoro::Task<void> findAndOpen(QPointer<RelatedArtistOpener> self, QPointer<AppStore> store, QString name,
                                         QColor colour, QVariant origin);
};
