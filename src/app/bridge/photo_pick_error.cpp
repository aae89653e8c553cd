#include "app/bridge/photo_pick_error.h"

PhotoPickError::PhotoPickError(const QString &sentence)
    : std::runtime_error(sentence.toStdString())
    , m_sentence(sentence)
{
}
