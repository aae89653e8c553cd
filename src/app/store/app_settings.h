#pragma once

#include "app/store/library_folders.h"
#include "app/store/ordered_string_set.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <optional>

// Every value settings.json holds, with its default. Read once at start; written back whole, in a
// fixed key order, after every change. A value of another JSON type than the one written reads as
// missing.
struct AppSettings
{
    static constexpr int MaxRecentSearches = 8;
    static constexpr double DefaultVolume = 0.8;
    // The version whose What's new is built in; a first start has nothing new to show.
    static inline const QString AppVersion = QStringLiteral("1.1.2");
    static inline const QString FileName = QStringLiteral("settings.json");

    QString backdrop = QStringLiteral("daybreak");
    bool reduceMotion = false;
    bool pageTransitions = true;
    QString startPage = QStringLiteral("explore");
    QStringList recentSearches;
    OrderedStringSet hiddenLikes;
    OrderedStringSet hiddenSongs;
    bool autoplay = true;
    QStringList pinned;
    LibraryFolders folders;
    std::optional<QString> quality; // none when no stored name: the mode is then chosen automatically
    bool qualityPromptAnswered = false;
    double volume = DefaultVolume;
    std::optional<double> volumeUnmuted;
    std::optional<QString> audioOutput;
    bool lyricsOpen = false;
    bool welcomed = false;
    QString userName;
    QString userEmail;
    std::optional<QString> ageRange;
    std::optional<QDateTime> joinedAt;
    qint64 legalVersion = 0;
    QString seenVersion = AppVersion;
    std::optional<QDateTime> legalAt;
    std::optional<QString> heardFrom;

    static AppSettings fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    // A volume as it is stored: within 0..1, rounded to 3 decimals (0.12345 -> 0.123).
    static double storedVolume(double volume);

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};
