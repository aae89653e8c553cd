#pragma once

#include <QList>
#include <QMetaType>
#include <QtGlobal>

// One produced frame: when its work began (the scene graph's sync, right after the render loop
// woke for it) and when it was on screen (its buffers swapped), in microseconds of one monotonic
// clock.
struct FrameTiming
{
    qint64 vsyncStartUs = 0;
    qint64 rasterFinishUs = 0;

    qint64 totalUs() const { return rasterFinishUs - vsyncStartUs; }
};

using FrameTimingBatch = QList<FrameTiming>;
Q_DECLARE_METATYPE(FrameTimingBatch)
