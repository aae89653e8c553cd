#include "support/lock_rig.h"

#include "account/security/key_derivation.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "platform/protect/data_protector.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Few rounds keep the tries quick; the count is stored with the hash.
constexpr qint64 TestIterations = 1000;

} // namespace

LockRig::LockRig()
    : LockRig(Options{})
{
}

LockRig::LockRig(const Options &options)
    : folder(appData.appFolder(),
             std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
{
    QDir().mkpath(appData.appFolder());
    mail.exportEnvironment();
    if (options.password) {
        boost::json::object file = lockFile(Password, options.verifiedGmail ? Gmail : QString(), options.twoStep);
        writeJsonFile(folder, SecurityState::FileName, file);
    }
    m_state = std::make_unique<SecurityState>(folder, clock);
}

LockRig::~LockRig()
{
    // Alerts still on their way use this clock.
    if (!QTest::qWaitFor([this] { return m_state->alertsInFlight() == 0; }, 10000))
        qWarning("an alert e-mail was still on its way");
    m_state.reset();
    qunsetenv("TALLOWEN_EMAILJS_URL");
}

boost::json::object LockRig::lockFile(const QString &password, const QString &gmail, bool twoStep)
{
    const QByteArray salt = "0123456789abcdef";
    const QByteArray hash = *KeyDerivation::derive(password.toUtf8(), salt, TestIterations);
    return boost::json::object{
        {"hash", JsonFields::string(QString::fromLatin1(hash.toBase64()))},
        {"salt", JsonFields::string(QString::fromLatin1(salt.toBase64()))},
        {"iterations", TestIterations},
        {"verified", gmail.isEmpty() ? boost::json::value(nullptr) : boost::json::value(JsonFields::string(gmail))},
        {"failed", 0},
        {"wait_until", nullptr},
        {"remember_until", nullptr},
        {"two_step", twoStep},
        {"guard", "AAAAAAAAAAAAAAAAAAAAAAAA"},
        {"activity", boost::json::array{}},
    };
}

void LockRig::restart()
{
    m_state.reset();
    m_state = std::make_unique<SecurityState>(folder, clock);
}

void LockRig::restartWith(const QByteArray &securityJson)
{
    folder.protectedFile(SecurityState::FileName).writeBytes(securityJson);
    restart();
}

QString LockRig::lastCode(const QString &address) const
{
    return mail.lastCodeFor(address).value_or(QString());
}
