#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The keys that press a focused control: Space, Return and Enter, without Ctrl, Alt or Meta. Put
// one inside a control that takes the keyboard focus; `activated()` fires once per press (a key
// held down does not repeat it) and the key goes no further. While `enabled` is false the keys
// pass on as if it were not there.
class PressKeys : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit PressKeys(QObject *parent = nullptr);
    ~PressKeys() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    static bool isPressKey(int key, Qt::KeyboardModifiers modifiers);

    void classBegin() override {}
    // Declared inside a control, the control is this object's parent once the declaration is done.
    void componentComplete() override;

Q_SIGNALS:
    void enabledChanged();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickItem *item);

    QPointer<QQuickItem> m_item;
    bool m_enabled = true;
};
