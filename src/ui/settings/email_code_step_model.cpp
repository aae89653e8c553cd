#include "email_code_step_model.h"

#include "security_forms.h"

#include "account/email/email_code_error.h"
#include "account/security/security_state_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

EmailCodeStepModel::EmailCodeStepModel(QObject *parent)
    : QObject(parent)
{
}

EmailCodeStepModel::EmailCodeStepModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

EmailCodeStepModel::~EmailCodeStepModel()
{
    if (m_clock)
        m_clock->cancel(m_clearTimer);
}

Clock &EmailCodeStepModel::clock()
{
    // Asked once the step shows, when the engine that built it is known.
    if (!m_clock)
        m_clock = &KitContext::clockOf(this);
    return *m_clock;
}

void EmailCodeStepModel::setSecurity(SecurityStateInterface *security)
{
    if (security == m_security)
        return;
    if (m_security)
        disconnect(m_security, nullptr, this, nullptr);
    m_security = security;
    // A code sent, checked or run out changes the wait and the link.
    if (m_security)
        connect(m_security, &SecurityStateInterface::changed, this, &EmailCodeStepModel::changed);
    Q_EMIT securityChanged();
    Q_EMIT changed();
}

void EmailCodeStepModel::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}

void EmailCodeStepModel::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

std::optional<qint64> EmailCodeStepModel::resendWaitMs() const
{
    return m_security ? m_security->resendWaitMs() : std::nullopt;
}

EmailCodeStepModel::Status EmailCodeStepModel::status() const
{
    if (m_verified)
        return Status::Verified;
    if (!m_error.isEmpty())
        return Status::Error;
    if (m_busy)
        return Status::Sending;
    if (m_sent)
        return Status::Sent;
    return Status::None;
}

QString EmailCodeStepModel::statusText() const
{
    switch (status()) {
    case Status::Verified:
        return QStringLiteral("Verified");
    case Status::Error:
        return m_error;
    case Status::Sending:
        return QStringLiteral("Sending the code…");
    case Status::Sent:
        return QStringLiteral("Didn’t get it? Check Spam, or send a new one.");
    case Status::None:
        break;
    }
    return QString();
}

QString EmailCodeStepModel::linkText() const
{
    if (const std::optional<qint64> wait = resendWaitMs())
        return QStringLiteral("Send a new code in %1 s").arg(SecurityForms::countdownSeconds(*wait));
    return m_sent ? QStringLiteral("Send a new code") : QStringLiteral("Send the code");
}

bool EmailCodeStepModel::linkEnabled() const
{
    return !resendWaitMs() && !m_busy && !m_verified;
}

bool EmailCodeStepModel::linkAccent() const
{
    return !resendWaitMs() && !m_verified;
}

QString EmailCodeStepModel::noAnswerText()
{
    return QStringLiteral("The email service didn’t answer. Try again.");
}

void EmailCodeStepModel::start()
{
    if (!m_ticker)
        m_ticker = std::make_unique<ClockRepeatingTimer>(clock());
    if (!m_ticker->isActive())
        m_ticker->start(TickMs, [this] { tick(); });
    sendCode();
}

void EmailCodeStepModel::tick()
{
    // Once a second while the resend wait runs, and once more as it ends, so the link turns back
    // into "Send a new code" by itself.
    const bool running = resendWaitMs().has_value();
    if (running || m_waitWasRunning)
        Q_EMIT changed();
    m_waitWasRunning = running;
}

void EmailCodeStepModel::sendCode()
{
    if (m_busy || m_verified || !m_security)
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    UiTaskGuard::start(runSend(m_address, m_userName), QStringLiteral("Sending an e-mail code"));
}

QCoro::Task<void> EmailCodeStepModel::runSend(QString address, QString userName)
{
    const QPointer<EmailCodeStepModel> self(this);
    const QPointer<SecurityStateInterface> security = m_security;
    bool sentNow = false;
    std::optional<QString> refusal;
    bool noAnswer = false;
    try {
        QCoro::Task<void> sending = security->sendEmailCode(address, std::move(userName));
        co_await std::move(sending);
        sentNow = true;
    } catch (const EmailCodeError &error) {
        refusal = error.message();
    } catch (...) {
        // A time-out of the e-mail service, or anything else without a text of its own: the step
        // must not stay busy.
        noAnswer = true;
    }
    if (!self || !security)
        co_return;

    m_busy = false;
    if (sentNow) {
        m_sent = true;
        m_waitWasRunning = true;
        Q_EMIT changed();
        Q_EMIT clearRequested();
        co_return;
    }
    if (noAnswer) {
        m_error = noAnswerText();
    } else if (!security->resendWaitMs()) {
        m_error = *refusal;
    } else if (security->hasPendingCode(address)) {
        // Back at an address that got a code moments ago: that code still works, so the boxes
        // take it while the link counts down to a new one.
        m_sent = true;
        Q_EMIT changed();
        Q_EMIT clearRequested();
        co_return;
    }
    // While the resend wait runs the link already says when to try again.
    Q_EMIT changed();
}

void EmailCodeStepModel::submitCode(const QString &code)
{
    if (!m_security || m_verified || !m_sent)
        return;
    clock().cancel(std::exchange(m_clearTimer, 0));
    try {
        m_security->verifyEmailCode(m_address, code);
    } catch (const std::exception &error) {
        const auto *codeError = dynamic_cast<const EmailCodeError *>(&error);
        m_error = codeError ? codeError->message() : QStringLiteral("Couldn’t check the code. Try again.");
        Q_EMIT changed();
        m_clearTimer = clock().singleShot(ClearAfterErrorMs, this, [this] {
            m_clearTimer = 0;
            Q_EMIT clearRequested();
        });
        return;
    }
    m_verified = true;
    m_error.clear();
    Q_EMIT changed();
    clock().singleShot(HandOverDelayMs, this, [this] { Q_EMIT handedOver(); });
}
