#pragma once

#include <QString>

// One field of a search query with its value between double quotes, as MusicBrainz and Spotify
// read them: field:"value". Backslashes and double quotes inside the value are escaped with a
// backslash, so a name can never close the quotes early and add terms of its own.
QString quotedQueryTerm(const QString &field, const QString &value);
