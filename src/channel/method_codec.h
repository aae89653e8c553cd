#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The standard method codec of the window channel.
//
// Values: null, bool, int64, double, UTF-8 string, bytes, list and string-keyed map, each written as
// one tag byte and then its payload. Sizes and numbers are little-endian; strings, bytes, lists and
// maps carry a 32-bit count in front. In memory the values are QVariants of the matching types
// (invalid, bool, qint64, double, QString, QByteArray, QVariantList, QVariantMap).
//
// Decoding never trusts a count: every read is checked against the bytes that are left and nesting
// is bounded, so a truncated or hostile message gives an error instead of a crash or an over-read.
namespace MethodCodec {

enum class Tag : quint8 {
    Null = 0,
    False = 1,
    True = 2,
    Int64 = 3,
    Double = 4,
    String = 5,
    Bytes = 6,
    List = 7,
    Map = 8,
};

inline constexpr int MaxDepth = 64;

QByteArray encodeValue(const QVariant &value);
// The whole of `bytes` must be exactly one value; nullopt when it is not.
std::optional<QVariant> decodeValue(const QByteArray &bytes);

struct MethodCall {
    QString method;
    QVariant arguments;
};

QByteArray encodeMethodCall(const MethodCall &call);
std::optional<MethodCall> decodeMethodCall(const QByteArray &bytes);

// Replies: exactly one of success, error or not-implemented.
struct Reply {
    enum class Kind : quint8 { Success = 0, Error = 1, NotImplemented = 2 };
    Kind kind = Kind::NotImplemented;
    QVariant result;       // Success
    QString errorCode;     // Error
    QString errorMessage;  // Error
    QVariant errorDetails; // Error

    static Reply success(const QVariant &value = {});
    static Reply error(const QString &code, const QString &message, const QVariant &details = {});
    static Reply notImplemented();
};

QByteArray encodeReply(const Reply &reply);
std::optional<Reply> decodeReply(const QByteArray &bytes);

} // namespace MethodCodec
