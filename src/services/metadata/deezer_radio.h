#pragma once

#include <QString>

// One of Deezer's editorial radios.
struct DeezerRadio {
    qint64 id = 0;
    QString title; // trimmed; may be empty
};
