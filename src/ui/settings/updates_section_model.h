#pragma once

#include "updater/update_service_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The updates card of the Settings page: what the updater is doing, said in the card's own words,
// and its two ways to act. "Restart to update" is offered only for a ready update that the
// updater itself says it can install in this folder; otherwise the card says why not and offers
// "What's new" and "Check now".
class UpdatesSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UpdateServiceInterface *service READ service WRITE setService NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool subtitleIsError READ subtitleIsError NOTIFY changed)
    Q_PROPERTY(bool offersRestart READ offersRestart NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)

public:
    explicit UpdatesSectionModel(QObject *parent = nullptr);

    UpdateServiceInterface *service() const { return m_service; }
    void setService(UpdateServiceInterface *service);

    QString title() const;
    QString subtitle() const;
    bool subtitleIsError() const;
    bool offersRestart() const;
    bool canCheck() const;

    Q_INVOKABLE void checkNow();
    // Installs the ready update and starts the new version; nothing unless the restart is offered.
    Q_INVOKABLE void restart();

    // The download's share as the card writes it: 0.125 is "13".
    static QString percentText(double progress);

Q_SIGNALS:
    void changed();

private:
    bool ready() const;
    void serviceChanged();

    QPointer<UpdateServiceInterface> m_service;
    // Why a ready update cannot be installed here, asked once each time it becomes ready.
    std::optional<QString> m_refusal;
};
