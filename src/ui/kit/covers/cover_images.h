#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class KitEnvironment;
class QJSEngine;
class QQmlEngine;

// The cover addresses as views use them: `CoverImages.coverSource(address, size, ratio)` gives the
// image address of the app's provider at the right decode bucket, or an empty one (the
// placeholder) for anything that is no cover address. The engine's KitContext serves the pictures.
class CoverImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CoverImages *create(QQmlEngine *engine, QJSEngine *);

    // The bucket follows the performance mode of the engine's kit.
    Q_INVOKABLE int bucketFor(double size, double devicePixelRatio) const;
    Q_INVOKABLE QUrl coverSource(const QString &address, double size, double devicePixelRatio) const;
    Q_INVOKABLE QUrl thumbnailSource(const QString &address) const;

    static QUrl coverSourceAt(const QString &address, int bucket);
    static QUrl providerUrl(const QString &id);

private:
    // Private, so the engine makes it through `create`, on its kit's environment.
    explicit CoverImages(KitEnvironment &environment);

    QPointer<KitEnvironment> m_environment;
};
