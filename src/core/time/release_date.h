#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A release date as the music services write it: "2024", "2024-05", "2024-05-17" or an ISO date
// and time (only its day counts), read as the start of that day in local time. Anything else
// (such as the text form of a script's date, "Mon Sep 23 2019 12:35:10 GMT-0700") is no date.
std::optional<QDateTime> parseReleaseDate(const QString &text);
