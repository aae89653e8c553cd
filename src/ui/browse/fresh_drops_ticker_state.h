#pragma once

#include "services/charts/fresh_drop.h"
#include "services/charts/fresh_drops_view.h"
#include "app/store/app_store.h"
#include "core/records/collection.h"
#include "core/time/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

// The fresh-drops strip at the top of Explore: one card at a time (a new album, EP or single, or a
// quotation about music), moving on every 7 s while the user is active, the pointer is not over it
// and motion is allowed. The loader fills it from the cache at once and from the feeds after; a
// drop card opens its release page and plays the release.
class FreshDropsTickerState : public FreshDropsView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool rotating READ isRotating NOTIFY rotatingChanged)
    // Whether the 7 s step may move the strip on (the lite mode keeps it still).
    Q_PROPERTY(bool turning READ turning WRITE setTurning NOTIFY turningChanged)
    // The index of the drop whose songs are being fetched to play; -1 for none.
    Q_PROPERTY(int busyIndex READ busyIndex NOTIFY busyIndexChanged)

public:
    static constexpr qint64 RotationMs = 7000;

    explicit FreshDropsTickerState(QObject *parent = nullptr);
    ~FreshDropsTickerState() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);

    // FreshDropsView
    bool isShown() const override { return m_shown; }
    QList<FreshDrop> items() const override { return m_items; }
    void showItems(const QList<FreshDrop> &items) override;
    bool isRotating() const override;
    void startRotation() override;

    QVariantList itemList() const;
    int count() const { return int(m_items.size()); }
    int index() const { return m_index; }
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    void setShown(bool shown);
    int busyIndex() const { return m_busyIndex; }
    bool turning() const { return m_turning; }
    void setTurning(bool turning);

    // The 7 s step: the next card, unless the pointer rests on the strip, motion is reduced, the
    // user has been away for a while, the strip is not shown or not turning.
    void tick();
    // A dot's tap.
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE bool openable(int index) const;
    // The card's small line: "NEW ALBUM  ·  TODAY", or "WORDS ON MUSIC" for a quotation.
    Q_INVOKABLE QString eyebrow(int index) const;
    // Opens the drop's release page, from `origin` (window coordinates, or undefined).
    Q_INVOKABLE void open(int index, const QVariant &origin);
    // Plays the drop's release from its first song; `context` finds the window's notices.
    Q_INVOKABLE void play(int index, QQuickItem *context);

    static QString dropAgeLabel(const QString &date, qint64 nowMs);
    static QString eyebrowText(const FreshDrop &drop, qint64 nowMs);
    static Collection dropAsCollection(const FreshDrop &drop);

Q_SIGNALS:
    void storeChanged();
    void itemsChanged();
    void indexChanged();
    void hoveredChanged();
    void shownChanged();
    void rotatingChanged();
    void busyIndexChanged();
    void turningChanged();

private:
    Clock &clock() const;
    QCoro::Task<void> playDropAlbum(FreshDrop drop, int index, QPointer<QQuickItem> context);

    QPointer<AppStore> m_store;
    QList<FreshDrop> m_items;
    int m_index = 0;
    bool m_hovered = false;
    bool m_shown = false;
    bool m_loadStarted = false;
    int m_busyIndex = -1;
    bool m_turning = true;
    std::unique_ptr<ClockRepeatingTimer> m_rotation;
};
