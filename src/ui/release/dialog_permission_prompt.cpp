/*
 * Packs the two permission flags and the box's measures into maps, opens the dialog through
 * ReleaseDialogs::run() and waits for it to end.
 */
#include "dialog_permission_prompt.h"

#include "release_dialogs.h"

DialogPermissionPrompt::DialogPermissionPrompt(QPointer<QQuickItem> context)
    : m_context(std::move(context))
{
}

QCoro::Task<void> DialogPermissionPrompt::showPermissionPrompt(bool needsLibraryEdits, bool needsCoverUploads)
{
    const int padding = ReleaseDialogs::PermissionBoxPadding;
    QVariantMap content;
    // The keys are plain strings, so the compiler does not notice one that differs from the name
    // the dialog expects.
    content.insert(QStringLiteral("needsLibrary"), needsLibraryEdits);
    content.insert(QStringLiteral("needsCoverUpload"), needsCoverUploads);
    QVariantMap box;
    box.insert(QStringLiteral("fixedWidth"), ReleaseDialogs::PermissionBoxWidth);
    for (const char *side : {"contentLeft", "contentRight", "contentTop", "contentBottom"})
        box.insert(QLatin1String(side), padding);
    auto shown = ReleaseDialogs::run(m_context, QStringLiteral("PermissionDialog.qml"), content, box);
    // The wait brings back no answer; a caller has to ask the account whether the permission was
    // granted.
    co_await std::move(shown);
}
