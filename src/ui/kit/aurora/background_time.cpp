/*
 * Keeps a running time in seconds and signals only when the value really changes.
 */
#include "ui/kit/aurora/background_time.h"

void BackgroundTime::advance(double seconds)
{
    setValue(m_value + seconds);
}

void BackgroundTime::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed();
}
