#pragma once

#include "core/time/clock.h"

#include <QByteArray>
#include <QDateTime>
#include "app/store/app_store.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>


// The profile section: who the user is (name, Gmail and its state, the Spotify link, two-step
// sign-in, member since), the profile photo and its actions, four listening figures, and the
// user name and Gmail fields with their commits. The Gmail itself changes through
// ChangeGmailDialog; this decides when to open it and what the field shows after.
class ProfileSectionModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString emailLine READ emailLine NOTIFY changed)
    Q_PROPERTY(bool gmailVerified READ gmailVerified NOTIFY changed)
    Q_PROPERTY(bool spotifyConnected READ spotifyConnected NOTIFY changed)
    Q_PROPERTY(QString spotifyText READ spotifyText NOTIFY changed)
    Q_PROPERTY(bool twoStepOn READ twoStepOn NOTIFY changed)
    // "" when neither the join time nor a listen is known.
    Q_PROPERTY(QString memberSince READ memberSince NOTIFY changed)

    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(QString photoActionText READ photoActionText NOTIFY changed)
    Q_PROPERTY(bool photoBusy READ photoBusy NOTIFY changed)
    Q_PROPERTY(QString photoError READ photoError NOTIFY changed)

    Q_PROPERTY(int likedCount READ likedCount NOTIFY changed)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY changed)
    Q_PROPERTY(int songsPlayed READ songsPlayed NOTIFY changed)
    Q_PROPERTY(QString listened READ listened NOTIFY changed)

    // The stored values the fields start from.
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY changed)
    Q_PROPERTY(QString userNameError READ userNameError NOTIFY changed)
    Q_PROPERTY(QString gmailError READ gmailError NOTIFY changed)
    Q_PROPERTY(bool gmailChangeRunning READ gmailChangeRunning NOTIFY changed)
    // "Saved" shows for a while after a stored name or a changed Gmail.
    Q_PROPERTY(bool saved READ saved NOTIFY changed)

public:
    using PhotoPicker = std::function<QCoro::Task<std::optional<QByteArray>>(QString title)>;

    static constexpr qint64 SavedMarkMs = 1600;

    explicit ProfileSectionModel(QObject *parent = nullptr);
    // Times and the "Saved" mark run on `clock`; without one, the clock of the engine's kit.
    explicit ProfileSectionModel(Clock &clock, QObject *parent = nullptr);
    ~ProfileSectionModel() override;

    void classBegin() override {}
    void componentComplete() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    // Where photos come from; the host's picker of the engine's window unless a test sets one.
    void setPhotoPicker(PhotoPicker picker) { m_picker = std::move(picker); }

    QString displayName() const;
    QString emailLine() const;
    bool gmailVerified() const;
    bool spotifyConnected() const;
    QString spotifyText() const;
    bool twoStepOn() const;
    QString memberSince() const;
    bool hasPicture() const;
    QString photoActionText() const;
    bool photoBusy() const { return m_photoBusy; }
    QString photoError() const { return m_photoError; }
    int likedCount() const;
    int playlistCount() const;
    int songsPlayed() const;
    QString listened() const;
    QString userName() const;
    QString userEmail() const;
    QString userNameError() const { return m_userNameError; }
    QString gmailError() const { return m_gmailError; }
    bool gmailChangeRunning() const { return m_gmailChangeRunning; }
    bool saved() const { return m_saved; }

    // The user-name field was committed: a changed name that passes the rules is stored.
    Q_INVOKABLE bool commitUserName(const QString &text);
    // The Gmail field was committed: the address to confirm in ChangeGmailDialog, or "" when
    // there is nothing to confirm (a problem, shown under the field; the stored address; a change
    // already running).
    Q_INVOKABLE QString beginGmailChange(const QString &text);
    // The dialog has closed; `confirmed` when it verified and stored the new address.
    Q_INVOKABLE void endGmailChange(bool confirmed);
    Q_INVOKABLE void pickPicture();
    Q_INVOKABLE void removePicture();
    Q_INVOKABLE void showStats();

    // "2.4 h", "13 h", "20 min".
    static QString listenedText(qint64 ms);
    // "Member since Nov 2026" from the join time, else the first listen; "" without either.
    static QString memberSinceText(const std::optional<QDateTime> &joinedAt, const std::optional<QDateTime> &firstListen,
                                   const QTimeZone &zone = QTimeZone::systemTimeZone());

    static QString pickerTitle() { return QStringLiteral("Choose your profile picture"); }

Q_SIGNALS:
    void storeChanged();
    void changed();
    // The Gmail field shows the stored address again.
    void gmailFieldReset(const QString &text);

private:
    QCoro::Task<void> runPick();
    void showSaved();
    Clock &clock();

    QPointer<AppStore> m_store;
    Clock *m_clock = nullptr;
    PhotoPicker m_picker;
    bool m_photoBusy = false;
    QString m_photoError;
    QString m_userNameError;
    QString m_gmailError;
    bool m_gmailChangeRunning = false;
    bool m_saved = false;
    Clock::TimerId m_savedTimer = 0;
};
