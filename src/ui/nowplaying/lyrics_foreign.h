#pragma once

#include "lyrics_timing.h"
#include "services/lyrics/lyrics.h"

#include <QQmlEngine>

// A song's lyrics as the lyrics views hand them on: `property lyrics lyrics`. They come from the
// lyrics panel's model; QML passes them on unchanged.
struct LyricsForeign
{
    Q_GADGET
    QML_FOREIGN(Lyrics)
    QML_VALUE_TYPE(lyrics)
};

// The state of a word of the current line in QML: LyricWordState.Now, ...
class LyricWordStateForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LyricWordState)
    QML_UNCREATABLE("LyricWordState only names the states of a word.")
    QML_EXTENDED_NAMESPACE(LyricWordStates)
};
