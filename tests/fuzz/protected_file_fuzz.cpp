// The protected-file reader on any bytes: the blob framing and its opening, a state file holding
// them as the JSON store reads it, and the seal itself. A file that does not open is moved aside
// whole, never lost; a sealed text opens to itself, and any one changed byte keeps it shut.

#include "fuzz_checks.h"
#include "fuzz_process.h"

#include "core/appdata/json_files.h"
#include "platform/protect/data_protector.h"

#include <QDir>

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray input = FuzzChecks::bytes(data, size);
    const QString name = QStringLiteral("state.json");

    // The input as a file of the data folder.
    const AppDataFolder folder = FuzzProcess::freshDataFolder();
    FuzzProcess::writeFile(folder.file(name), input);
    const ProtectedFile protectedFile = folder.protectedFile(name);
    const ProtectedFile::Content content = protectedFile.read();
    require(content.state != ProtectedFile::State::Missing, "protected_file", "a file that is there reads as missing");
    require(content.state != ProtectedFile::State::Plain || content.bytes == input, "protected_file", "a plain file reads changed");
    require(DataProtector::isBlob(input) == (content.state != ProtectedFile::State::Plain), "protected_file",
            "the blob framing is judged twice differently");
    readJsonFile(folder, name);
    if (content.state == ProtectedFile::State::Unreadable) {
        // Moved aside whole: the file's name plus ".unreadable-" and the time.
        const QStringList aside = QDir(folder.path()).entryList({name + QStringLiteral(".unreadable-*")}, QDir::Files);
        require(aside.size() == 1, "protected_file", "an unreadable file was not moved aside");
        require(FuzzProcess::contentOf(folder.path() + QLatin1Char('/') + aside.front()) == input, "protected_file",
                "an unreadable file was changed when it was moved aside");
    }

    // The seal: the input as the plain text of a file.
    const DataProtector protector(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, '\x33')});
    const std::optional<QByteArray> blob = protector.protect(input, name.toUtf8());
    require(blob.has_value(), "protected_file", "a text could not be sealed");
    const std::optional<QByteArray> opened = protector.unprotect(*blob, name.toUtf8());
    require(opened && *opened == input, "protected_file", "a sealed text does not open to itself");
    require(!protector.unprotect(*blob, QByteArrayLiteral("other.json")), "protected_file", "a blob opens under another file's name");
    if (!input.isEmpty()) {
        // One byte of the blob changed, where and how the input says.
        QByteArray tampered = *blob;
        const qsizetype at = qsizetype(quint8(input.front())) * qsizetype(input.size()) % tampered.size();
        tampered[at] = char(tampered[at] ^ (input.back() | 1));
        require(!protector.unprotect(tampered, name.toUtf8()), "protected_file", "a tampered blob opens");
    }
    protector.unprotect(input, name.toUtf8());
    return 0;
}
