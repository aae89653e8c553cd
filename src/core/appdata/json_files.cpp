#include "core/appdata/json_files.h"

#include "core/appdata/app_data_folder.h"
#include "core/records/json_fields.h"

#include <optional>

namespace {

// Boost.JSON checks the UTF-8 as it parses, so a malformed byte fails the whole file.
std::optional<boost::json::value> parse(const QByteArray &bytes)
{
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error)
        return std::nullopt;
    return value;
}

} // namespace

boost::json::object readJsonFile(const AppDataFolder &folder, const QString &name)
{
    try {
        const ProtectedFile file = folder.protectedFile(name);
        const ProtectedFile::Content content = file.read();
        switch (content.state) {
        case ProtectedFile::State::Missing:
        case ProtectedFile::State::Withheld:
            return {};
        case ProtectedFile::State::Unreadable:
            file.moveAside();
            return {};
        case ProtectedFile::State::Opened:
        case ProtectedFile::State::Plain:
            break;
        }
        const std::optional<boost::json::value> value = parse(content.bytes);
        if (!value) {
            file.moveAside();
            return {};
        }
        boost::json::object result = value->is_object() ? value->get_object() : boost::json::object();
        if (content.state == ProtectedFile::State::Plain)
            writeJsonFile(folder, name, result);
        return result;
    } catch (...) {
        return {};
    }
}

void writeJsonFile(const AppDataFolder &folder, const QString &name, const boost::json::value &value)
{
    try {
        const std::string text = JsonFields::compact(value);
        folder.protectedFile(name).writeBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    } catch (...) {
    }
}
