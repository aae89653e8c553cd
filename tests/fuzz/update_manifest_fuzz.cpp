// latest.json as the update check reads it: the manifest reader on any JSON, its signed message
// and signature check, the stored form read back unchanged, and the whole check against a server
// that answers with the input.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_process.h"

#include "updater/check/update_manifest.h"
#include "updater/update_service.h"

#include <QDir>

namespace {

// The public key of RFC 8032's first Ed25519 test vector. Its secret half is published, so seeds
// carry manifests signed with it and the check goes on to the download; no archive can match the
// fingerprint of the input it is part of, so no input may end ready to install.
const QString ReleaseKey = QStringLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray input = FuzzChecks::bytes(data, size);

    if (const std::optional<boost::json::value> value = FuzzChecks::json(input)) {
        std::optional<UpdateManifest> manifest;
        try {
            manifest = UpdateManifest::parse(*value);
        } catch (const ManifestSizeError &) {
        }
        if (manifest) {
            manifest->signedMessage();
            manifest->hasValidSignature(ReleaseKey);
            const std::optional<UpdateManifest> again = UpdateManifest::parse(manifest->toJson());
            require(again.has_value(), "update_manifest", "a stored manifest does not read back");
            require(again->version == manifest->version && again->file == manifest->file && again->sha256 == manifest->sha256
                        && again->size == manifest->size && again->notes == manifest->notes
                        && again->published == manifest->published && again->signature == manifest->signature,
                    "update_manifest", "a stored manifest reads back different");
        }
    }

    // The check as the app runs it: it must end in a status, whatever the server said.
    AnswerServer &server = FuzzProcess::answerServer();
    server.setAnswer(input);
    UpdateServiceSettings settings;
    settings.updatesFolder = FuzzProcess::path(QStringLiteral("updates"));
    settings.manifestUrl = server.url().resolved(QUrl(QStringLiteral("/storage/v1/object/public/updates/latest.json")));
    settings.publicKey = ReleaseKey;
    settings.currentVersion = QStringLiteral("1.1.2");
    settings.installFolder = FuzzProcess::path(QStringLiteral("install"));
    UpdateService service(settings, FuzzProcess::clock());
    FuzzProcess::settle(service.check());
    require(service.status() != UpdateStatus::ready, "update_manifest", "an unsigned release became ready to install");
    return 0;
}
