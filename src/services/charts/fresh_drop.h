#pragma once

#include <QObject>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

// One card of the fresh-drops ticker: a new release, or a quotation about music.
struct FreshDrop {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString artist MEMBER artist)
    Q_PROPERTY(QString art MEMBER art)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString chart MEMBER chart)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(bool isQuote MEMBER isQuote)

public:
    QString title;  // without " - EP" / " - Single"; or the quotation
    QString artist; // or the quotation's author
    QString art;    // 600 x 600 cover address, or empty
    QString kind = QStringLiteral("Album"); // "Album", "EP" or "Single"
    QString date;   // the feed's release date text, or empty
    QString chart;  // "Trending in <country>", or empty
    QString url;    // the Apple Music web address, or empty
    bool isQuote = false;

    // "<country>:<album id>" read from the url, or empty when it holds no album id.
    QString appleAlbumKey() const;

    // The stored form (quotations are never stored).
    boost::json::object toJson() const;
    // A stored drop; none unless it is an object with a title.
    static std::optional<FreshDrop> fromJson(const boost::json::value &json);

    friend bool operator==(const FreshDrop &a, const FreshDrop &b)
    {
        return a.title == b.title && a.artist == b.artist && a.art == b.art && a.kind == b.kind && a.date == b.date
            && a.chart == b.chart && a.url == b.url && a.isQuote == b.isQuote;
    }
};
