#pragma once

#include "app/store/app_store.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The texts and choices of the Settings page that come from the store: the "Not interested" line,
// the start pages on offer, the legal agreement line and the footer. The page's controls show and
// set the store's values themselves; this only words them.
class SettingsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int hiddenSongCount READ hiddenSongCount NOTIFY changed)
    Q_PROPERTY(QString notInterestedText READ notInterestedText NOTIFY changed)
    Q_PROPERTY(QString agreementText READ agreementText NOTIFY changed)
    // [{ name, label }]: "explore" "Explore", "trending" "Trending", "liked" "Liked songs".
    Q_PROPERTY(QVariantList startPages READ startPages CONSTANT)
    Q_PROPERTY(QString footerText READ footerText CONSTANT)

public:
    explicit SettingsPageModel(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);

    int hiddenSongCount() const;
    QString notInterestedText() const { return notInterestedText(hiddenSongCount()); }
    QString agreementText() const;
    QVariantList startPages() const;
    QString footerText() const;

    // "Right-click a suggested song …" for none; "1 song is kept out …", "3 songs are kept out …".
    static QString notInterestedText(int count);
    // The day of `at` in `zone`: "7 Nov 2026".
    static QString settingsDateText(const QDateTime &at, const QTimeZone &zone = QTimeZone::systemTimeZone());
    // The line under the legal documents, for the moment the terms were accepted (none: never).
    static QString agreementText(const std::optional<QDateTime> &legalAt, const QString &contact,
                                 const QTimeZone &zone = QTimeZone::systemTimeZone());

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    QPointer<AppStore> m_store;
};
