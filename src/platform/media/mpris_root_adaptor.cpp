/*
 * Passes the parent on, whose D-Bus object then carries this interface.
 */
#include "platform/media/mpris_root_adaptor.h"

MprisRootAdaptor::MprisRootAdaptor(QObject *parent)
    : QDBusAbstractAdaptor(parent)
{
}
