/*
 * Keeps the sentence twice: UTF-8 for what(), the unchanged QString for sentence().
 */
#include "updater/update_error.h"

UpdateError::UpdateError(const QString &sentence)
    : std::runtime_error(sentence.toStdString())
    , m_sentence(sentence)
{
}
