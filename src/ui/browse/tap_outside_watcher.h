#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Tells when a press lands in the window outside every one of its items (the search box and its
// panel), while active. It only watches: the press goes on to whatever lies under it.
class TapOutsideWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QList<QObject *> items READ items WRITE setItems NOTIFY itemsChanged)

public:
    explicit TapOutsideWatcher(QObject *parent = nullptr);
    ~TapOutsideWatcher() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    // The items a press may land in; anything but an item is ignored.
    QList<QObject *> items() const;
    void setItems(const QList<QObject *> &items);

    // Whether a press at the window point (scene coordinates of its content item) is outside them.
    bool outside(const QPointF &scenePoint) const;

Q_SIGNALS:
    void activeChanged();
    void itemsChanged();
    void tappedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    bool m_active = false;
    QList<QPointer<QQuickItem>> m_items;
    QPointer<QQuickWindow> m_window;
};
