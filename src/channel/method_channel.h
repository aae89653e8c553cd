#pragma once

#include "channel/method_codec.h"

#include <QString>

#include <functional>
#include <memory>

class BinaryMessenger;

// The answer to one incoming call. Copies share one state; the first answer wins and later ones are
// ignored. A call whose every copy is dropped unanswered is answered with an error, so the caller
// is never left waiting.
class MethodResult
{
public:
    explicit MethodResult(std::function<void(const QByteArray &)> send);

    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message, const QVariant &details = {}) const;
    void notImplemented() const;
    void reply(const MethodCodec::Reply &reply) const;
    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A named method channel over a messenger, with the standard method codec.
class MethodChannel
{
public:
    using CallHandler = std::function<void(const MethodCodec::MethodCall &call, const MethodResult &result)>;
    using ReplyCallback = std::function<void(const MethodCodec::Reply &reply)>;

    MethodChannel(BinaryMessenger &messenger, const QString &name);
    ~MethodChannel();

    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    const QString &name() const { return m_name; }

    // Calls a method on the other side. A reply that does not decode arrives as not-implemented.
    void invokeMethod(const QString &method, const QVariant &arguments = {}, ReplyCallback onReply = {});
    void setMethodCallHandler(CallHandler handler);

private:
    BinaryMessenger &m_messenger;
    QString m_name;
};

inline const QString WindowChannelName = QStringLiteral("tallowen/window");
