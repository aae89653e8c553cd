#pragma once

#include "account/security/security_state.h"
#include "core/appdata/app_data_folder.h"
#include "support/fakes/emailjs/fake_email_js.h"
#include "support/manual_clock.h"
#include "support/temp_app_data.h"

#include <boost/json/object.hpp>

#include <memory>

// The app lock for screen tests: a real SecurityState on a temporary app data folder with a fixed
// protection key, the fake e-mail service and a manual clock.
// With a password it starts locked (a password of few rounds, so tries are quick), its Gmail
// verified; without one it starts open, as during onboarding.
class LockRig
{
public:
    static inline const QString Password = QStringLiteral("correct horse 7");
    static inline const QString Gmail = QStringLiteral("mira@gmail.com");

    struct Options {
        bool password = true;
        bool twoStep = false;
        bool verifiedGmail = true;
    };

    LockRig();
    explicit LockRig(const Options &options);
    ~LockRig();

    SecurityState &state() { return *m_state; }
    // security.json as a stored lock with `password` writes it.
    static boost::json::object lockFile(const QString &password, const QString &gmail, bool twoStep);
    // Starts the lock again on its files, as the next start would (reading the e-mail service's
    // address afresh).
    void restart();
    // The same with security.json replaced by these bytes.
    void restartWith(const QByteArray &securityJson);
    // The newest code the fake service took for `address`, as the user reads it.
    QString lastCode(const QString &address = Gmail) const;

    FakeEmailJs mail;
    TempAppData appData;
    ManualClock clock;
    AppDataFolder folder;

private:
    std::unique_ptr<SecurityState> m_state;
};
