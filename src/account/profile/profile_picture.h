#pragma once

#include "core/appdata/app_data_folder.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The user's profile picture in its own protected file: the Base64 text of the picture's bytes.
// Without a picture the file does not exist.
inline const QString ProfilePictureFileName = QStringLiteral("profile_picture.dat");

// Deletes the file for none, else writes the bytes; every failure is ignored (the caller's value
// stays for this run).
void saveProfilePicture(const AppDataFolder &folder, const std::optional<QByteArray> &picture);
// The stored picture, or none when the file is missing, unreadable, not ours or not Base64.
std::optional<QByteArray> loadProfilePicture(const AppDataFolder &folder);
