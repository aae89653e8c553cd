#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

#include "channel/host_interface.h"

// Routes byte messages by channel name between the two sides of the host/app boundary.
class BinaryMessenger
{
public:
    using ReplyHandler = std::function<void(const QByteArray &reply)>;
    using MessageHandler = std::function<void(const QByteArray &message, ReplyHandler reply)>;

    virtual ~BinaryMessenger() = default;

    // Sends to the other side. `onReply` (optional) runs once with the other side's answer.
    virtual void send(const QString &channel, const QByteArray &message, ReplyHandler onReply = {}) = 0;
    // Handles messages from the other side on `channel`; an empty handler removes it.
    virtual void setMessageHandler(const QString &channel, MessageHandler handler) = 0;
};

// One side of the boundary: sends through the peer's C end and offers its own C end for the peer.
// Messages for a channel without a handler are answered with an empty reply.
class MessengerEndpoint final : public BinaryMessenger
{
public:
    MessengerEndpoint();
    ~MessengerEndpoint() override;

    MessengerEndpoint(const MessengerEndpoint &) = delete;
    MessengerEndpoint &operator=(const MessengerEndpoint &) = delete;

    void connectTo(const TallowenMessengerEnd &peer);
    TallowenMessengerEnd incomingEnd();

    void send(const QString &channel, const QByteArray &message, ReplyHandler onReply = {}) override;
    void setMessageHandler(const QString &channel, MessageHandler handler) override;

    // Ties two endpoints in one process together, as the host and app do (and tests).
    static void connectPair(MessengerEndpoint &a, MessengerEndpoint &b);

private:
    void deliver(const QString &channel, const QByteArray &message, ReplyHandler reply);

    void *m_peerContext = nullptr;
    TallowenSendFn m_peerSend = nullptr;
    QHash<QString, MessageHandler> m_handlers;
};
