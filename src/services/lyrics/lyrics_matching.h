#pragma once

#include <QString>

#include <boost/json/object.hpp>

struct Track;

// How a song is named towards LRCLIB and in the lyrics cache. The cache files are named by
// lyricsCacheKey, so its rules must not drift: a change would orphan every cached file.

// The first artist of an artist text ("Alpha feat. Beta" -> "Alpha"), trimmed, case kept.
QString lyricsArtist(const QString &artistText);
// The title without the artist in front, credits, video tags and a trailing featuring part.
QString cleanTitleForLyrics(const QString &title, const QString &artistText);
// Lower-cased, letters and digits of any script only; true when one holds the other.
bool looseNameMatch(const QString &a, const QString &b);
// An LRCLIB record that is instrumental or has any words.
bool isUsableLrclibResult(const boost::json::object &record);

// "title|artist" or "title|artist|duration", lower-cased.
QString lyricsCacheKeyText(const Track &track);
// "l" and the hash of the key text in lower-case hexadecimal.
QString lyricsCacheKey(const Track &track);
// 32-bit FNV-1a, each UTF-16 code unit taken whole as one value.
quint32 fnv1a32Utf16(const QString &text);

// The text of a string member; empty for a missing member, null or any other type.
QString lyricsJsonText(const boost::json::object &record, std::string_view key);
