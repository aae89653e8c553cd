#pragma once

#include "platform/protect/data_protector.h"

#include <QByteArray>

// The data-protection key of the targets' app data folders, fixed so that the seeds' sealed files
// open in every run.
inline QByteArray fuzzDataKey()
{
    return QByteArray(DataProtector::KeySize, '\x5a');
}
