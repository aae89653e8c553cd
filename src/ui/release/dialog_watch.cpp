/*
 * Passes a dialog's destroyed() on as gone().
 */
#include "dialog_watch.h"

DialogWatch::DialogWatch(QObject *dialog, QObject *parent)
    : QObject(parent)
    , m_dialog(dialog)
{
    // For a null dialog gone() never comes, but isGone() is true from the start, so ask it before
    // waiting.
    if (dialog)
        connect(dialog, &QObject::destroyed, this, &DialogWatch::gone);
}
