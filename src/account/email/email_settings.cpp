/*
 * Gathers what is needed to reach the e-mail service: ids compiled in from build macros, and a
 * base address that Endpoints may replace at run time. The preprocessor check stops the build when
 * an id is undefined.
 */
#include "account/email/email_settings.h"

#include "core/net/endpoints.h"

#if !defined(TALLOWEN_EMAILJS_SERVICE_ID) || !defined(TALLOWEN_EMAILJS_USER_ID)                                       \
    || !defined(TALLOWEN_EMAILJS_CODE_TEMPLATE) || !defined(TALLOWEN_EMAILJS_ALERT_TEMPLATE)
#error "The e-mail service ids come from the build (src/CMakeLists.txt)"
#endif

EmailSettings EmailSettings::fromEnvironment()
{
    EmailSettings settings;
    settings.serviceId = QStringLiteral(TALLOWEN_EMAILJS_SERVICE_ID);
    settings.userId = QStringLiteral(TALLOWEN_EMAILJS_USER_ID);
    settings.codeTemplateId = QStringLiteral(TALLOWEN_EMAILJS_CODE_TEMPLATE);
    settings.alertTemplateId = QStringLiteral(TALLOWEN_EMAILJS_ALERT_TEMPLATE);
    settings.base = Endpoints::base(QStringLiteral("EMAILJS"), defaultBase());
    return settings;
}

QUrl EmailSettings::defaultBase()
{
    return QUrl(QStringLiteral("https://api.emailjs.com"));
}

// Trailing slashes are cut first so the joined path has no doubled slash: a base path of "/mail//"
// becomes "/mail/api/v1.0/email/send", and an empty one simply gets the endpoint path. `base`
// itself is left unchanged.
QUrl EmailSettings::sendUrl() const
{
    QUrl url = base;
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/v1.0/email/send"));
    return url;
}
