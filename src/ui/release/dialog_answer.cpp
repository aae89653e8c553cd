/*
 * Records one of two answers, a text or the wish for a new folder; each replaces the other, so the
 * last call counts.
 */
#include "dialog_answer.h"

DialogAnswer::DialogAnswer(QObject *parent)
    : QObject(parent)
{
}

void DialogAnswer::give(const QString &text)
{
    m_given = true;
    m_text = text;
    m_newFolder = false;
    Q_EMIT changed();
}

void DialogAnswer::askForNewFolder()
{
    m_given = true;
    m_text.clear();
    m_newFolder = true;
    Q_EMIT changed();
}
