#include "app/store/app_settings.h"

#include "core/records/json_fields.h"

#include <algorithm>
#include <cmath>

namespace {

const boost::json::value *field(const boost::json::object &json, std::string_view key)
{
    const auto *value = json.if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<QString> textOrNone(const boost::json::object &json, std::string_view key)
{
    const auto *value = field(json, key);
    if (!value || value->is_object() || value->is_array())
        return std::nullopt;
    return JsonFields::text(value);
}

QString text(const boost::json::object &json, std::string_view key, const QString &fallback)
{
    return textOrNone(json, key).value_or(fallback);
}

// Read as "on only when true" or "on unless false": anything but a JSON bool keeps the default.
bool flag(const boost::json::object &json, std::string_view key, bool fallback)
{
    const auto *value = field(json, key);
    return value && value->is_bool() ? value->get_bool() : fallback;
}

std::optional<double> number(const boost::json::object &json, std::string_view key)
{
    const auto *value = field(json, key);
    if (!value || !value->is_number())
        return std::nullopt;
    const double result = value->to_number<double>();
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<QDateTime> time(const boost::json::object &json, std::string_view key)
{
    const auto *value = field(json, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(JsonFields::integer(value));
}

QStringList texts(const boost::json::value *value)
{
    QStringList result;
    if (!value || !value->is_array())
        return result;
    for (const auto &item : value->get_array())
        result.append(JsonFields::text(&item));
    return result;
}

boost::json::array array(const QStringList &items)
{
    boost::json::array result;
    result.reserve(size_t(items.size()));
    for (const QString &item : items)
        result.push_back(JsonFields::string(item));
    return result;
}

} // namespace

double AppSettings::storedVolume(double volume)
{
    if (!std::isfinite(volume))
        return DefaultVolume;
    return QString::number(std::clamp(volume, 0.0, 1.0), 'f', 3).toDouble();
}

AppSettings AppSettings::fromJson(const boost::json::object &json)
{
    AppSettings settings;
    settings.backdrop = text(json, "backdrop", settings.backdrop);
    settings.reduceMotion = flag(json, "reduce_motion", false);
    settings.pageTransitions = flag(json, "page_transitions", true);
    settings.startPage = text(json, "start_page", settings.startPage);
    settings.recentSearches = texts(field(json, "recent_searches")).mid(0, MaxRecentSearches);
    settings.hiddenLikes = OrderedStringSet(texts(field(json, "hidden_likes")));
    settings.hiddenSongs = OrderedStringSet(texts(field(json, "hidden_songs")));
    settings.autoplay = flag(json, "autoplay", true);
    settings.pinned = texts(field(json, "pinned"));
    if (const auto *folders = field(json, "folders"); folders && folders->is_object()) {
        for (const auto &folder : folders->get_object())
            settings.folders.append(QString::fromUtf8(folder.key().data(), qsizetype(folder.key().size())), texts(&folder.value()));
    }
    settings.quality = textOrNone(json, "quality");
    settings.qualityPromptAnswered = flag(json, "quality_prompt_answered", false);
    if (const auto volume = number(json, "volume"))
        settings.volume = std::clamp(*volume, 0.0, 1.0);
    if (const auto volume = number(json, "volume_unmuted"))
        settings.volumeUnmuted = std::clamp(*volume, 0.0, 1.0);
    settings.audioOutput = textOrNone(json, "audio_output");
    settings.lyricsOpen = flag(json, "lyrics_open", false);
    settings.welcomed = flag(json, "welcomed", false);
    settings.userName = text(json, "user_name", QString());
    settings.userEmail = text(json, "user_email", QString());
    settings.ageRange = textOrNone(json, "age_range");
    settings.joinedAt = time(json, "joined_at");
    settings.legalVersion = number(json, "legal_version") ? JsonFields::integer(field(json, "legal_version")) : 0;
    // Someone who finished onboarding before What's new existed has not seen this version's.
    settings.seenVersion = text(json, "seen_version", settings.welcomed ? QString() : AppVersion);
    settings.legalAt = time(json, "legal_at");
    settings.heardFrom = textOrNone(json, "heard_from");
    return settings;
}

boost::json::object AppSettings::toJson() const
{
    using JsonFields::string;
    boost::json::object json;
    json["backdrop"] = string(backdrop);
    json["reduce_motion"] = reduceMotion;
    json["show_fps"] = false;
    json["page_transitions"] = pageTransitions;
    json["start_page"] = string(startPage);
    json["recent_searches"] = array(recentSearches);
    json["hidden_likes"] = array(hiddenLikes.items());
    json["hidden_songs"] = array(hiddenSongs.items());
    json["autoplay"] = autoplay;
    json["pinned"] = array(pinned);
    boost::json::object folderMap;
    for (const auto &[name, ids] : folders.folders()) {
        const QByteArray key = name.toUtf8();
        folderMap[std::string_view(key.constData(), size_t(key.size()))] = array(ids);
    }
    json["folders"] = std::move(folderMap);
    // The store always knows the mode; a record without one has nothing to say about it.
    if (quality)
        json["quality"] = string(*quality);
    json["quality_prompt_answered"] = qualityPromptAnswered;
    json["volume"] = storedVolume(volume);
    if (volumeUnmuted)
        json["volume_unmuted"] = storedVolume(*volumeUnmuted);
    else
        json["volume_unmuted"] = nullptr;
    if (audioOutput)
        json["audio_output"] = string(*audioOutput);
    json["lyrics_open"] = lyricsOpen;
    json["welcomed"] = welcomed;
    json["user_name"] = string(userName);
    json["user_email"] = string(userEmail);
    if (ageRange)
        json["age_range"] = string(*ageRange);
    if (joinedAt)
        json["joined_at"] = joinedAt->toMSecsSinceEpoch();
    json["legal_version"] = legalVersion;
    json["seen_version"] = string(seenVersion);
    if (legalAt)
        json["legal_at"] = legalAt->toMSecsSinceEpoch();
    if (heardFrom)
        json["heard_from"] = string(*heardFrom);
    return json;
}
