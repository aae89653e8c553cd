#include "whats_new.h"

#include "app/store/app_settings.h"
#include "ui/kit/popups/popups.h"

#include <QUrl>
#include <QVariant>

namespace {

const QString BuiltIn = QStringLiteral(
    "Sign in with your Gmail and your library stays the same on every PC; Updates now download and install "
    "themselves; A What's new window after each update; Privacy Policy and Terms of Use, in Settings; Smoother "
    "playback and many small fixes");

} // namespace

WhatsNew::WhatsNew(QObject *parent)
    : QObject(parent)
{
}

QString WhatsNew::version() const
{
    return AppSettings::AppVersion;
}

QStringList WhatsNew::whatsNewItems()
{
    return itemsOf(BuiltIn);
}

QStringList WhatsNew::itemsOf(const QString &text)
{
    QStringList items;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

QObject *WhatsNew::showWindow(QQuickItem *context) const
{
    return Popups::openOverlayFrom(context, QUrl(QStringLiteral("qrc:/Tallowen/Settings/WhatsNewWindow.qml")),
                                   {{QStringLiteral("dialog"), true}});
}
