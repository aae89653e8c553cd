#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <optional>

// Asks the user for a picture file: the desktop portal's file chooser when the session bus has
// one (it fits the desktop and works inside sandboxes), else Qt's own file dialog.
class CoverPicker
{
public:
    static inline const QString DefaultTitle = QStringLiteral("Choose a photo");
    static inline const QString AcceptLabel = QStringLiteral("Use this photo");
    static inline const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

    explicit CoverPicker(QWindow *owner, const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The chosen file's path; empty when the user cancelled.
    QCoro::Task<QString> pickFile(QString title);

    static QStringList picturePatterns();

private:
    // None when there is no portal to ask.
    QCoro::Task<std::optional<QString>> pickWithPortal(QString title);
    QString pickWithDialog(const QString &title);
    QString parentWindowHandle() const;

    QPointer<QWindow> m_owner;
    QDBusConnection m_bus;
};
