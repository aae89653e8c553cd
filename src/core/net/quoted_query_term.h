#pragma once

#include <QString>

// The value between double quotes, as MusicBrainz and Spotify read a phrase: "value". Backslashes
// and double quotes inside the value are escaped with a backslash, so a text can never close the
// quotes early and add terms or field filters of its own.
QString quotedQueryPhrase(const QString &value);

// One field of a search query with its value quoted as above: field:"value".
QString quotedQueryTerm(const QString &field, const QString &value);
