#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Tells when a press lands in the window outside its area and its panel (the search box and the
// recent searches), while active. It only watches: the press goes on to whatever lies under it.
class TapOutsideWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The box, and the panel that belongs to it (none while it has none).
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(QQuickItem *panel READ panel WRITE setPanel NOTIFY panelChanged)

public:
    explicit TapOutsideWatcher(QObject *parent = nullptr);
    ~TapOutsideWatcher() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);
    QQuickItem *panel() const { return m_panel; }
    void setPanel(QQuickItem *panel);

    // Whether a press at the window point (scene coordinates of its content item) is outside them.
    bool outside(const QPointF &scenePoint) const;

Q_SIGNALS:
    void activeChanged();
    void areaChanged();
    void panelChanged();
    void tappedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    bool m_active = false;
    QPointer<QQuickItem> m_area;
    QPointer<QQuickItem> m_panel;
    QPointer<QQuickWindow> m_window;
};
