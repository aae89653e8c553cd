#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

// Turns a service's one "something changed" signal into the NOTIFY signals of its properties, so
// a screen that binds one value is not re-evaluated for every other change of the service.
//
// On each change it reads the properties `interface` declares (not its bases', not the constant
// ones, not those whose NOTIFY is the change signal itself) and emits the NOTIFY of each whose
// value moved. Values Qt compares exactly (numbers, text, text lists, times, enumerations) are
// compared with the last reading; records and lists of records, whose == may look at ids alone,
// are announced on every change. The first change announces every property.
//
// The relay is a member of the interface object it watches, declared last, so it stops listening
// as soon as the implementing class is gone.
class PropertyChangeRelay
{
public:
    template <typename Interface>
    PropertyChangeRelay(Interface *source, void (Interface::*changed)())
        : PropertyChangeRelay(source, Interface::staticMetaObject, QMetaMethod::fromSignal(changed))
    {
        m_connection = QObject::connect(source, changed, source, [this] { relay(); });
    }
    ~PropertyChangeRelay();

    PropertyChangeRelay(const PropertyChangeRelay &) = delete;
    PropertyChangeRelay &operator=(const PropertyChangeRelay &) = delete;

private:
    struct Watched {
        QMetaProperty property;
        bool compared = false;
        QVariant last;
    };

    PropertyChangeRelay(QObject *source, const QMetaObject &interface, const QMetaMethod &changed);
    void relay();

    QObject *m_source;
    QList<Watched> m_watched;
    QMetaObject::Connection m_connection;
    bool m_read = false;
};
