#include "core/appdata/json_files.h"

#include "core/appdata/app_data_folder.h"
#include "core/errors/error_hooks.h"
#include "core/records/json_fields.h"

#include <QMutex>
#include <QSet>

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

// The state files whose last write failed, so a disk that stays full reports each file once.
struct FailedWrites {
    QMutex mutex;
    QSet<QString> paths;
};

FailedWrites &failedWrites()
{
    static FailedWrites writes;
    return writes;
}

// True when this is the first failure since the file was last written.
bool noteFailedWrite(const QString &folder, const QString &name)
{
    FailedWrites &writes = failedWrites();
    QMutexLocker lock(&writes.mutex);
    const QString path = folder + QLatin1Char('/') + name;
    if (writes.paths.contains(path))
        return false;
    writes.paths.insert(path);
    return true;
}

void forgetFailedWrite(const QString &folder, const QString &name)
{
    FailedWrites &writes = failedWrites();
    QMutexLocker lock(&writes.mutex);
    writes.paths.remove(folder + QLatin1Char('/') + name);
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
        forgetFailedWrite(folder.path(), name);
    } catch (...) {
        // The caller goes on with the state in memory, but a change that never reaches the disk
        // is lost at the next start: errors.log says so, once until the file is written again.
        if (noteFailedWrite(folder.path(), name)) {
            ErrorHooks::report(QStringLiteral("Tallowen could not save %1: %2").arg(name, ErrorHooks::describe(std::current_exception())),
                               QString());
        }
    }
}
