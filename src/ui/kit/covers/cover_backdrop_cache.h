#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

class CoverImageLoader;
class QJSEngine;
class QQmlEngine;

// What the now-playing overlay dresses itself in for one cover.
struct CoverBackdropImages {
    QImage wide;   // 192 x 108, blurred with a dark vignette
    QImage square; // 64 x 64, strongly saturated, fading out toward its rim
    QColor accent;
};

// The backdrops of the last 16 covers, made once per address in the background from a 48 x 48
// decode. A lookup of an unknown address starts making it and gives nothing; `changed` tells the
// views to look again. Failures are silent and leave nothing behind, so a later lookup retries.
// One lives in each engine's KitContext, on the context's cover loader.
class CoverBackdropCache : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qsizetype MaxEntries = 16;

    // The backdrops of the engine's KitContext.
    static CoverBackdropCache *create(QQmlEngine *engine, QJSEngine *);
    explicit CoverBackdropCache(CoverImageLoader &loader, QObject *parent = nullptr);

    // The entry, or none (and the making starts). Looking does not change an entry's age.
    const CoverBackdropImages *lookup(const QString &address);
    // The entry without starting anything.
    const CoverBackdropImages *entry(const QString &address) const;
    bool isInFlight(const QString &address) const { return m_inFlight.contains(address); }
    QStringList addresses() const; // oldest first

    // For the views: {wide, square: image addresses; accent: colour}, or null while there is none.
    Q_INVOKABLE QVariant lookupForView(const QString &address);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> loadCoverBackdrop(QString address);

    CoverImageLoader &m_loader;
    QList<std::pair<QString, CoverBackdropImages>> m_entries; // oldest first
    QSet<QString> m_inFlight;
};
