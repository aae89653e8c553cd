#pragma once

#include "core/records/collection.h"
#include "core/records/nav_entry.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// An artist or release page of the navigation stack as the screens read it: a `navEntry` value
// in QML. The default record stands for no page (an empty key).
class NavEntryRecord
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(bool isArtist READ isArtist CONSTANT)
    Q_PROPERTY(bool isRelease READ isRelease CONSTANT)
    // The artist's or the release's.
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString source READ source CONSTANT)
    // The artist page's transition colour; null without one (and on a release page).
    Q_PROPERTY(QVariant colour READ colourValue CONSTANT)
    // The release page's album or playlist; empty on an artist page.
    Q_PROPERTY(Collection collection READ collection CONSTANT)

public:
    NavEntryRecord() = default;
    explicit NavEntryRecord(const NavEntry &entry);

    const std::optional<NavEntry> &entry() const { return m_entry; }

    QString key() const;
    bool isArtist() const;
    bool isRelease() const;
    QString id() const;
    QString name() const;
    QString source() const;
    QVariant colourValue() const;
    Collection collection() const;

    friend bool operator==(const NavEntryRecord &a, const NavEntryRecord &b);

private:
    const ArtistNavEntry *artist() const;
    const ReleaseNavEntry *release() const;

    std::optional<NavEntry> m_entry;
};
