#pragma once

#include <QString>

#include <boost/json.hpp>

class AppDataFolder;

// The protected JSON store every state file goes through: one JSON object per file, compact,
// keys in insertion order. Reading never fails and writing never fails towards the caller.

// The file's object; an empty one when it is missing or unreadable (an unreadable file is moved
// aside first). A plain file of an older version is read once and stored protected from then on.
boost::json::object readJsonFile(const AppDataFolder &folder, const QString &name);
void writeJsonFile(const AppDataFolder &folder, const QString &name, const boost::json::value &value);
