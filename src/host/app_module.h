#pragma once

#include "channel/binary_messenger.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

class QQuickWindow;

// Loads the app module (data/app.so beside the host) and starts it inside the host's window.
class AppModule
{
public:
    explicit AppModule(const QString &path);

    static QString defaultPath();

    // Loads the library and runs its entry point. On failure `errorString()` says why.
    bool start(QQuickWindow *window, const QStringList &arguments);
    QString errorString() const { return m_error; }

    // The host's end of the boundary: the window channel is opened on it.
    BinaryMessenger &messenger() { return m_hostEnd; }

private:
    QLibrary m_library;
    QString m_error;
    MessengerEndpoint m_hostEnd;
    QList<QByteArray> m_argumentBytes;
    QList<const char *> m_argumentPointers;
};
