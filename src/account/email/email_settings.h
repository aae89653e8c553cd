#pragma once

#include <QString>
#include <QUrl>

// The e-mail sending service account that mails codes and alerts: its ids are build settings
// (TALLOWEN_EMAILJS_* in CMake), the base address is the real service unless TALLOWEN_EMAILJS_URL
// points elsewhere (fakes).
struct EmailSettings {
    QString serviceId;
    QString userId; // the account's public key
    QString codeTemplateId;
    QString alertTemplateId;
    QUrl base;

    static EmailSettings fromEnvironment();
    static QUrl defaultBase();
    // The send endpoint under `base`.
    QUrl sendUrl() const;
};
