/*
 * Turns QVariant trees into tagged bytes and back, for single values, method calls and replies.
 * Encoding is plain recursion: write() picks a tag from the variant's type, appends the payload
 * and calls itself for list items and map values. Decoding moves a Reader over the caller's bytes,
 * and readValue() recurses through the same layout. The public decoders read the parts in the
 * order their encoder wrote them and accept the result only when no byte is left over.
 */
#include "channel/method_codec.h"

#include <QtEndian>

#include <cstring>

namespace MethodCodec {
namespace {

void writeTag(QByteArray &out, Tag tag)
{
    out.append(char(tag));
}

template<typename T>
void writeLittleEndian(QByteArray &out, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    out.append(buffer, sizeof(T));
}

// The size counts UTF-8 or raw bytes, not characters, and sits between tag and content: the text
// "hi" becomes 05, 02 00 00 00, 68 69.
void writeSized(QByteArray &out, Tag tag, const QByteArray &payload)
{
    writeTag(out, tag);
    writeLittleEndian<quint32>(out, quint32(payload.size()));
    out.append(payload);
}

// Several in-memory types share one tag, so a round trip can change the type: an int comes back as
// qint64, a float as double, a QStringList as QVariantList and a QVariantHash as QVariantMap.
void write(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        writeTag(out, Tag::Null);
        return;
    case QMetaType::Bool:
        writeTag(out, value.toBool() ? Tag::True : Tag::False);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        writeTag(out, Tag::Int64);
        writeLittleEndian<qint64>(out, value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        writeTag(out, Tag::Int64);
        writeLittleEndian<qint64>(out, qint64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        writeTag(out, Tag::Double);
        const double number = value.toDouble();
        quint64 bits;
        // The bit pattern is carried as an integer so that the byte-order conversion can work on
        // it; readValue() reverses this, and -0.0 and infinities survive.
        std::memcpy(&bits, &number, sizeof bits);
        writeLittleEndian<quint64>(out, bits);
        return;
    }
    case QMetaType::QByteArray:
        writeSized(out, Tag::Bytes, value.toByteArray());
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        writeTag(out, Tag::List);
        writeLittleEndian<quint32>(out, quint32(list.size()));
        for (const QVariant &item : list)
            write(out, item);
        return;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        writeTag(out, Tag::Map);
        writeLittleEndian<quint32>(out, quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeSized(out, Tag::String, it.key().toUtf8());
            write(out, it.value());
        }
        return;
    }
    default:
        // Anything else that converts to text travels as a string.
        writeSized(out, Tag::String, value.toString().toUtf8());
        return;
    }
}

// A forward-only cursor that borrows the caller's bytes, so the QByteArray must outlive it
// unchanged. Each read compares its length with remaining() before moving, so m_pos never passes
// m_size and the subtraction cannot wrap. A failed read may leave the position inside an entry;
// callers then give up on the whole message.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(size_t(bytes.size()))
    {
    }

    bool atEnd() const { return m_pos == m_size; }
    size_t remaining() const { return m_size - m_pos; }

    bool readByte(quint8 &byte)
    {
        if (remaining() < 1)
            return false;
        byte = m_data[m_pos++];
        return true;
    }

    template<typename T>
    bool readLittleEndian(T &value)
    {
        if (remaining() < sizeof(T))
            return false;
        // The value can start at any offset, such as 1 right after a tag. qFromLittleEndian()
        // accepts an unaligned address, which dereferencing a cast pointer would not.
        value = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }

    bool readBytes(quint32 size, QByteArray &out)
    {
        if (remaining() < size)
            return false;
        out = QByteArray(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(size));
        m_pos += size;
        return true;
    }

    bool readSizedPayload(QByteArray &out)
    {
        quint32 size = 0;
        return readLittleEndian(size) && readBytes(size, out);
    }

    // For the places where the layout demands a string: map keys, method names and error texts.
    // Another tag fails, so Null cannot stand for an empty string.
    bool readString(QString &out)
    {
        quint8 tag = 0;
        QByteArray utf8;
        if (!readByte(tag) || Tag(tag) != Tag::String || !readSizedPayload(utf8))
            return false;
        out = QString::fromUtf8(utf8);
        return true;
    }

    // `depth` is the number of containers around this value: outside callers pass 0, items get
    // depth + 1. With MaxDepth at 64, a value inside 64 containers is read and one inside 65
    // fails, which bounds the stack. `out` is set only on success.
    bool readValue(QVariant &out, int depth)
    {
        if (depth > MaxDepth)
            return false;
        quint8 tag = 0;
        if (!readByte(tag))
            return false;
        switch (Tag(tag)) {
        case Tag::Null:
            out = QVariant();
            return true;
        case Tag::False:
        case Tag::True:
            out = QVariant(Tag(tag) == Tag::True);
            return true;
        case Tag::Int64: {
            qint64 number = 0;
            if (!readLittleEndian(number))
                return false;
            out = QVariant(number);
            return true;
        }
        case Tag::Double: {
            quint64 bits = 0;
            if (!readLittleEndian(bits))
                return false;
            double number;
            std::memcpy(&number, &bits, sizeof number);
            out = QVariant(number);
            return true;
        }
        case Tag::String: {
            QByteArray utf8;
            if (!readSizedPayload(utf8))
                return false;
            out = QVariant(QString::fromUtf8(utf8));
            return true;
        }
        case Tag::Bytes: {
            QByteArray bytes;
            if (!readSizedPayload(bytes))
                return false;
            out = QVariant(bytes);
            return true;
        }
        case Tag::List: {
            quint32 count = 0;
            // Every element takes at least one byte, which bounds a hostile count before any allocation.
            if (!readLittleEndian(count) || count > remaining())
                return false;
            QVariantList list;
            list.reserve(qsizetype(count));
            for (quint32 i = 0; i < count; ++i) {
                QVariant item;
                if (!readValue(item, depth + 1))
                    return false;
                list.append(item);
            }
            out = QVariant(list);
            return true;
        }
        case Tag::Map: {
            quint32 count = 0;
            // An entry needs at least a key tag and a value tag, so with 10 bytes left a count of
            // 6 is refused before the loop. The bound is loose, as a key also has four size bytes;
            // the reads below catch the rest.
            if (!readLittleEndian(count) || count > remaining() / 2)
                return false;
            QVariantMap map;
            for (quint32 i = 0; i < count; ++i) {
                QString key;
                QVariant item;
                if (!readString(key) || !readValue(item, depth + 1))
                    return false;
                // A key that occurs twice keeps its later value, so the map can end up smaller
                // than count.
                map.insert(key, item);
            }
            out = QVariant(map);
            return true;
        }
        }
        return false;
    }

private:
    const uchar *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

QByteArray encodeValue(const QVariant &value)
{
    QByteArray out;
    write(out, value);
    return out;
}

std::optional<QVariant> decodeValue(const QByteArray &bytes)
{
    Reader reader(bytes);
    QVariant value;
    // Bytes after a complete value are an error too: 00 decodes to null, 00 00 gives nullopt.
    if (!reader.readValue(value, 0) || !reader.atEnd())
        return std::nullopt;
    return value;
}

// Name and arguments follow each other without an outer header. Unset arguments still write a Null
// tag, which decodeMethodCall() needs: method "a" without arguments is 05, 01 00 00 00, 61, 00.
QByteArray encodeMethodCall(const MethodCall &call)
{
    QByteArray out;
    writeSized(out, Tag::String, call.method.toUtf8());
    write(out, call.arguments);
    return out;
}

std::optional<MethodCall> decodeMethodCall(const QByteArray &bytes)
{
    Reader reader(bytes);
    MethodCall call;
    if (!reader.readString(call.method) || !reader.readValue(call.arguments, 0) || !reader.atEnd())
        return std::nullopt;
    return call;
}

Reply Reply::success(const QVariant &value)
{
    Reply reply;
    reply.kind = Kind::Success;
    reply.result = value;
    return reply;
}

Reply Reply::error(const QString &code, const QString &message, const QVariant &details)
{
    Reply reply;
    reply.kind = Kind::Error;
    reply.errorCode = code;
    reply.errorMessage = message;
    reply.errorDetails = details;
    return reply;
}

Reply Reply::notImplemented()
{
    return Reply{};
}

// The first byte is the Kind, not a Tag: a not-implemented reply is the single byte 02, a success
// without a value is 00 00. Only the fields of that kind are written, so values left in the others
// are not sent.
QByteArray encodeReply(const Reply &reply)
{
    QByteArray out;
    out.append(char(reply.kind));
    switch (reply.kind) {
    case Reply::Kind::Success:
        write(out, reply.result);
        break;
    case Reply::Kind::Error:
        writeSized(out, Tag::String, reply.errorCode.toUtf8());
        writeSized(out, Tag::String, reply.errorMessage.toUtf8());
        write(out, reply.errorDetails);
        break;
    case Reply::Kind::NotImplemented:
        break;
    }
    return out;
}

std::optional<Reply> decodeReply(const QByteArray &bytes)
{
    Reader reader(bytes);
    quint8 kind = 0;
    if (!reader.readByte(kind))
        return std::nullopt;
    Reply reply;
    switch (Reply::Kind(kind)) {
    case Reply::Kind::Success:
        reply.kind = Reply::Kind::Success;
        if (!reader.readValue(reply.result, 0))
            return std::nullopt;
        break;
    case Reply::Kind::Error:
        reply.kind = Reply::Kind::Error;
        if (!reader.readString(reply.errorCode) || !reader.readString(reply.errorMessage)
            || !reader.readValue(reply.errorDetails, 0))
            return std::nullopt;
        break;
    case Reply::Kind::NotImplemented:
        reply.kind = Reply::Kind::NotImplemented;
        break;
    default:
        return std::nullopt;
    }
    if (!reader.atEnd())
        return std::nullopt;
    return reply;
}

} // namespace MethodCodec
