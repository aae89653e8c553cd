#pragma once

#include <QByteArray>
#include <QString>

// Compares secrets (tokens, states, digests) without leaking through the time taken how much of
// a guess was right: every byte of equal-length inputs is looked at. Lengths that differ are
// unequal at once; the secrets compared here all have a fixed, public length.
bool constantTimeEquals(const QByteArray &left, const QByteArray &right);
// The same over the UTF-8 bytes of two texts.
bool constantTimeEquals(const QString &left, const QString &right);
