// settings.json as the store reads it at start: any bytes in the file (an older version's plain
// file), read through the protected JSON store. Whatever reads must survive being written back
// and read again unchanged (the store writes the whole record after every change), but for the
// volumes, which are written rounded to 3 decimals.

#include "fuzz_checks.h"
#include "fuzz_process.h"

#include "app/store/app_settings.h"
#include "core/appdata/json_files.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const AppDataFolder folder = FuzzProcess::freshDataFolder();
    FuzzProcess::writeFile(folder.file(AppSettings::FileName), FuzzChecks::bytes(data, size));

    const AppSettings first = AppSettings::fromJson(readJsonFile(folder, AppSettings::FileName));
    writeJsonFile(folder, AppSettings::FileName, first.toJson());
    const AppSettings second = AppSettings::fromJson(readJsonFile(folder, AppSettings::FileName));
    AppSettings rounded = first;
    rounded.volume = AppSettings::storedVolume(first.volume);
    if (first.volumeUnmuted)
        rounded.volumeUnmuted = AppSettings::storedVolume(*first.volumeUnmuted);
    require(rounded == second, "settings_json", "settings change when they are written and read back");
    return 0;
}
