#include "channel/binary_messenger.h"

#include "channel/host_interface.h"

#include <memory>

namespace {

void replyTrampoline(void *replyContext, const char *data, size_t size)
{
    std::unique_ptr<BinaryMessenger::ReplyHandler> handler(static_cast<BinaryMessenger::ReplyHandler *>(replyContext));
    if (*handler)
        (*handler)(QByteArray(data, qsizetype(size)));
}

} // namespace

MessengerEndpoint::MessengerEndpoint() = default;
MessengerEndpoint::~MessengerEndpoint() = default;

void MessengerEndpoint::connectTo(const TallowenMessengerEnd &peer)
{
    m_peerContext = peer.context;
    m_peerSend = peer.send;
}

TallowenMessengerEnd MessengerEndpoint::incomingEnd()
{
    TallowenMessengerEnd end;
    end.context = this;
    end.send = [](void *context, const char *channel, const char *data, size_t size, TallowenReplyFn reply,
                  void *replyContext) {
        auto *self = static_cast<MessengerEndpoint *>(context);
        ReplyHandler answer;
        if (reply) {
            answer = [reply, replyContext](const QByteArray &bytes) {
                reply(replyContext, bytes.constData(), size_t(bytes.size()));
            };
        }
        self->deliver(QString::fromUtf8(channel), QByteArray(data, qsizetype(size)), std::move(answer));
    };
    return end;
}

void MessengerEndpoint::send(const QString &channel, const QByteArray &message, ReplyHandler onReply)
{
    if (!m_peerSend) {
        if (onReply)
            onReply(QByteArray());
        return;
    }
    const QByteArray name = channel.toUtf8();
    // Ownership of the handler passes to the trampoline, which the peer calls exactly once.
    auto *handler = new ReplyHandler(std::move(onReply));
    m_peerSend(m_peerContext, name.constData(), message.constData(), size_t(message.size()), replyTrampoline, handler);
}

void MessengerEndpoint::setMessageHandler(const QString &channel, MessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void MessengerEndpoint::deliver(const QString &channel, const QByteArray &message, ReplyHandler reply)
{
    if (!reply)
        reply = [](const QByteArray &) {};
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.cend()) {
        reply(QByteArray());
        return;
    }
    // A copy, so a handler that replaces itself while running stays alive until it returns.
    const MessageHandler handler = it.value();
    handler(message, std::move(reply));
}

void MessengerEndpoint::connectPair(MessengerEndpoint &a, MessengerEndpoint &b)
{
    a.connectTo(b.incomingEnd());
    b.connectTo(a.incomingEnd());
}
