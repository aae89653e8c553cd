#include "channel/method_channel.h"

#include "channel/binary_messenger.h"

using MethodCodec::Reply;

struct MethodResult::State {
    std::function<void(const QByteArray &)> send;
    bool answered = false;

    ~State()
    {
        if (!answered && send)
            send(MethodCodec::encodeReply(Reply::error(QStringLiteral("unanswered"),
                                                       QStringLiteral("The call was dropped without an answer."))));
    }
};

MethodResult::MethodResult(std::function<void(const QByteArray &)> send)
    : m_state(std::make_shared<State>())
{
    m_state->send = std::move(send);
}

void MethodResult::reply(const Reply &reply) const
{
    if (m_state->answered)
        return;
    m_state->answered = true;
    if (m_state->send)
        m_state->send(MethodCodec::encodeReply(reply));
}

void MethodResult::success(const QVariant &value) const
{
    reply(Reply::success(value));
}

void MethodResult::error(const QString &code, const QString &message, const QVariant &details) const
{
    reply(Reply::error(code, message, details));
}

void MethodResult::notImplemented() const
{
    reply(Reply::notImplemented());
}

bool MethodResult::answered() const
{
    return m_state->answered;
}

MethodChannel::MethodChannel(BinaryMessenger &messenger, const QString &name)
    : m_messenger(messenger)
    , m_name(name)
{
}

MethodChannel::~MethodChannel()
{
    m_messenger.setMessageHandler(m_name, {});
}

void MethodChannel::invokeMethod(const QString &method, const QVariant &arguments, ReplyCallback onReply)
{
    BinaryMessenger::ReplyHandler handler;
    if (onReply) {
        handler = [onReply = std::move(onReply)](const QByteArray &bytes) {
            const auto reply = MethodCodec::decodeReply(bytes);
            onReply(reply ? *reply : Reply::notImplemented());
        };
    }
    m_messenger.send(m_name, MethodCodec::encodeMethodCall({method, arguments}), std::move(handler));
}

void MethodChannel::setMethodCallHandler(CallHandler handler)
{
    if (!handler) {
        m_messenger.setMessageHandler(m_name, {});
        return;
    }
    m_messenger.setMessageHandler(m_name, [handler = std::move(handler)](const QByteArray &message,
                                                                         BinaryMessenger::ReplyHandler reply) {
        const MethodResult result(std::move(reply));
        const auto call = MethodCodec::decodeMethodCall(message);
        if (!call) {
            result.error(QStringLiteral("malformed"), QStringLiteral("The call could not be read."));
            return;
        }
        handler(*call, result);
    });
}
