#include "core/notify/property_change_relay.h"

namespace {

// Types whose == looks at the whole value.
bool comparesWholeValue(const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    return property.isEnumType() || (type.flags() & QMetaType::IsEnumeration)
        || (type.id() < QMetaType::User && type.isEqualityComparable());
}

} // namespace

PropertyChangeRelay::PropertyChangeRelay(QObject *source, const QMetaObject &interface, const QMetaMethod &changed)
    : m_source(source)
{
    for (int i = interface.propertyOffset(); i < interface.propertyCount(); ++i) {
        const QMetaProperty property = interface.property(i);
        if (property.isConstant() || !property.hasNotifySignal() || property.notifySignal() == changed)
            continue;
        m_watched.append({property, comparesWholeValue(property), QVariant()});
    }
}

PropertyChangeRelay::~PropertyChangeRelay()
{
    QObject::disconnect(m_connection);
}

void PropertyChangeRelay::relay()
{
    const bool first = !m_read;
    m_read = true;
    QList<QMetaMethod> moved;
    for (Watched &watched : m_watched) {
        if (!watched.compared) {
            moved.append(watched.property.notifySignal());
            continue;
        }
        QVariant value = watched.property.read(m_source);
        if (first || value != watched.last) {
            watched.last = std::move(value);
            moved.append(watched.property.notifySignal());
        }
    }
    // Every value is read before anyone hears of one, so a listener sees the whole new state.
    // Two properties may share a NOTIFY signal; it is emitted once.
    QList<int> emitted;
    for (const QMetaMethod &signal : std::as_const(moved)) {
        if (emitted.contains(signal.methodIndex()))
            continue;
        emitted.append(signal.methodIndex());
        signal.invoke(m_source, Qt::DirectConnection);
    }
}
