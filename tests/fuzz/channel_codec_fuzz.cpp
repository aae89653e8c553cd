// The window channel's method codec on any bytes: values, method calls and replies. Whatever
// decodes must encode again, and that encoding must decode to the same encoding (the channel can
// always carry back what it took in).

#include "channel/method_codec.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "channel codec: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace MethodCodec;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const std::optional<QVariant> value = decodeValue(bytes)) {
        const QByteArray encoded = encodeValue(*value);
        const std::optional<QVariant> again = decodeValue(encoded);
        require(again.has_value(), "a decoded value does not decode after encoding");
        require(encodeValue(*again) == encoded, "a value's encoding changes on a second round");
    }
    if (const std::optional<MethodCall> call = decodeMethodCall(bytes)) {
        const QByteArray encoded = encodeMethodCall(*call);
        const std::optional<MethodCall> again = decodeMethodCall(encoded);
        require(again.has_value(), "a decoded call does not decode after encoding");
        require(again->method == call->method, "a call's method name changes on a round");
        require(encodeMethodCall(*again) == encoded, "a call's encoding changes on a second round");
    }
    if (const std::optional<Reply> reply = decodeReply(bytes)) {
        const QByteArray encoded = encodeReply(*reply);
        const std::optional<Reply> again = decodeReply(encoded);
        require(again.has_value(), "a decoded reply does not decode after encoding");
        require(again->kind == reply->kind, "a reply's kind changes on a round");
        require(encodeReply(*again) == encoded, "a reply's encoding changes on a second round");
    }
    return 0;
}
