/*
 * Translates between raw socket bytes and RoomFrame values. The first byte of a frame selects a
 * parser, which reads the header fields through HeaderReader; for room data, the bytes after the
 * header go to msgpack and become Qt values. The two encodings differ in byte order, so the
 * reader's offset must stand exactly at the end of the header before the payload is unpacked. A
 * parser sets the frame's kind last, once everything it needs was read, so malformed input comes
 * back with the default kind. Outgoing frames are built with msgpack behind the same leading byte.
 */
#include "platform/multiplayer/room_frame.h"

#include <msgpack.hpp>
#include <optional>
#include <string>

namespace quorvane::multiplayer {
namespace {

// Reads the server's "schema" encoding of the frame header fields.
class HeaderReader {
  public:
    // Keeps a reference, so the bytes must outlive the reader. The offset must not lie beyond
    // their end, because the length checks subtract it from the size.
    explicit HeaderReader(const QByteArray& bytes, qsizetype offset)
        : bytes_(bytes), offset_(offset) {}

    [[nodiscard]] qsizetype Offset() const { return offset_; }
    [[nodiscard]] bool AtEnd() const { return offset_ >= bytes_.size(); }

    [[nodiscard]] std::optional<std::uint8_t> Byte() {
        if (AtEnd()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(bytes_[offset_++]);
    }

    // Peeks without consuming, since String and Integer each read the prefix themselves. The
    // prefixes are 0xa0 to 0xbf for short strings and 0xd9, 0xda and 0xdb for longer ones.
    [[nodiscard]] bool NextIsString() const {
        if (AtEnd()) {
            return false;
        }
        const auto prefix = static_cast<std::uint8_t>(bytes_[offset_]);
        return (prefix & 0xe0) == 0xa0 || prefix == 0xd9 || prefix == 0xda || prefix == 0xdb;
    }

    // Little-endian unsigned integer of `width` bytes.
    [[nodiscard]] std::optional<std::uint64_t> Unsigned(int width) {
        // Too few bytes leave the offset where it was.
        if (bytes_.size() - offset_ < width) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // The first byte is the lowest: 0x2c 0x01 gives 0x2c + (0x01 << 8) = 300. msgpack
            // would read the same two bytes as 0x2c01, which is why the header cannot be given to
            // it.
            value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[offset_ + i])} << (8 * i);
        }
        offset_ += width;
        return value;
    }

    [[nodiscard]] std::optional<QString> Utf8(std::uint64_t length) {
        // Compared as unsigned 64-bit values, so a huge claimed length is refused before it is
        // narrowed to qsizetype.
        if (static_cast<std::uint64_t>(bytes_.size() - offset_) < length) {
            return std::nullopt;
        }
        QString text = QString::fromUtf8(bytes_.constData() + offset_, qsizetype(length));
        offset_ += qsizetype(length);
        return text;
    }

    [[nodiscard]] std::optional<QString> String() {
        const auto prefix = Byte();
        if (!prefix) {
            return std::nullopt;
        }
        std::optional<std::uint64_t> length;
        // The low five bits hold the length: 0xa5 & 0xe0 is 0xa0, and 0xa5 & 0x1f gives 5 bytes of
        // text. The longer forms keep their length in the next 1, 2 or 4 bytes.
        if ((*prefix & 0xe0) == 0xa0) {
            length = *prefix & 0x1f;
        } else if (*prefix == 0xd9) {
            length = Unsigned(1);
        } else if (*prefix == 0xda) {
            length = Unsigned(2);
        } else if (*prefix == 0xdb) {
            length = Unsigned(4);
        }
        return length ? Utf8(*length) : std::nullopt;
    }

    [[nodiscard]] std::optional<std::int64_t> Integer() {
        const auto prefix = Byte();
        if (!prefix) {
            return std::nullopt;
        }
        // Prefixes below 0x80 are the value itself.
        if (*prefix < 0x80) {
            return *prefix;
        }
        // Small negative numbers also fit in the prefix: 0xff read as a signed byte is -1, and
        // 0xe0 is -32.
        if (*prefix >= 0xe0) {
            return std::int64_t{static_cast<std::int8_t>(*prefix)};
        }
        switch (*prefix) {
            case 0xcc:
                return AsSigned(Unsigned(1), 0);
            case 0xcd:
                return AsSigned(Unsigned(2), 0);
            case 0xce:
                return AsSigned(Unsigned(4), 0);
            case 0xd0:
                return AsSigned(Unsigned(1), 8);
            case 0xd1:
                return AsSigned(Unsigned(2), 16);
            case 0xd2:
                return AsSigned(Unsigned(4), 32);
            default:
                return std::nullopt;  // floats and 64-bit values are not codes
        }
    }

  private:
    // Sign-extends a value of `bits` bits (0: unsigned).
    static std::optional<std::int64_t> AsSigned(std::optional<std::uint64_t> value, int bits) {
        if (!value) {
            return std::nullopt;
        }
        if (bits == 0) {
            return static_cast<std::int64_t>(*value);
        }
        // Flipping the sign bit and subtracting it extends the sign. For 8 bits, 0xfe ^ 0x80 =
        // 126, and 126 - 128 = -2; 0x05 becomes 133 and returns to 5.
        const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
        return static_cast<std::int64_t>((*value ^ sign) - sign);
    }

    const QByteArray& bytes_;
    qsizetype offset_;
};

QVariant ToVariant(const msgpack::object& object, int depth);

// Entries whose key is not a string are dropped. When a key repeats, the later value replaces the
// earlier one.
QVariant MapToVariant(const msgpack::object_map& map, int depth) {
    QVariantMap result;
    for (std::uint32_t i = 0; i < map.size; ++i) {
        const msgpack::object& key = map.ptr[i].key;
        if (key.type == msgpack::type::STR) {
            result.insert(QString::fromUtf8(key.via.str.ptr, key.via.str.size),
                          ToVariant(map.ptr[i].val, depth + 1));
        }
    }
    return result;
}

QVariant ToVariant(const msgpack::object& object, int depth) {
    // Bounds the recursion on deeply nested input. The top value has depth 0, so values down to
    // depth 16 are converted and anything deeper becomes an empty QVariant.
    if (depth > 16) {
        return {};
    }
    switch (object.type) {
        case msgpack::type::BOOLEAN:
            return object.via.boolean;
        case msgpack::type::POSITIVE_INTEGER:
            return QVariant::fromValue(qint64(object.via.u64));
        case msgpack::type::NEGATIVE_INTEGER:
            return QVariant::fromValue(qint64(object.via.i64));
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            return object.via.f64;
        case msgpack::type::STR:
            return QString::fromUtf8(object.via.str.ptr, object.via.str.size);
        case msgpack::type::ARRAY: {
            QVariantList list;
            for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
                list.append(ToVariant(object.via.array.ptr[i], depth + 1));
            }
            return list;
        }
        case msgpack::type::MAP:
            return MapToVariant(object.via.map, depth);
        default:
            return {};
    }
}

// Tells an absent payload, which is allowed and gives an empty QVariant, from a malformed one,
// which gives nullopt and makes ParseData reject the frame.
std::optional<QVariant> UnpackPayload(const QByteArray& bytes, qsizetype offset) {
    if (offset >= bytes.size()) {
        return QVariant{};
    }
    try {
        const msgpack::object_handle handle =
            msgpack::unpack(bytes.constData() + offset, std::size_t(bytes.size() - offset));
        // The handle owns the memory the unpacked object points into, so everything is copied into
        // Qt values before it goes out of scope.
        return ToVariant(handle.get(), 0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

RoomFrame ParseJoin(HeaderReader& reader) {
    RoomFrame frame;
    // Two texts, each behind a one-byte length: 0x03 'a' 'b' 'c' reads as "abc". Both must be
    // complete for the join to count, though just the first, the token, is kept.
    std::optional<QString> fields[2];
    for (auto& field : fields) {
        const auto length = reader.Byte();
        field = length ? reader.Utf8(*length) : std::nullopt;
        if (!field) {
            return frame;
        }
    }
    frame.kind = FrameKind::JOIN_ROOM;
    frame.reconnectionToken = *fields[0];
    return frame;
}

RoomFrame ParseError(HeaderReader& reader) {
    RoomFrame frame;
    const auto code = reader.Integer();
    // A frame that ends after the code is still a valid error with an empty message; a message
    // that is present but cut short is not. The code must be read first, as both reads move the
    // same offset.
    const auto message = reader.AtEnd() ? std::optional<QString>(QString()) : reader.String();
    if (code && message) {
        frame.kind = FrameKind::ERROR;
        frame.errorCode = *code;
        frame.errorMessage = *message;
    }
    return frame;
}

RoomFrame ParseData(HeaderReader& reader, const QByteArray& bytes) {
    RoomFrame frame;
    std::optional<QString> type;
    // A message type may be text or a number. Numbers are turned into text, so type 7 reaches
    // listeners as "7".
    if (reader.NextIsString()) {
        type = reader.String();
    } else if (const auto number = reader.Integer()) {
        type = QString::number(*number);
    }
    if (!type) {
        return frame;
    }
    const auto payload = UnpackPayload(bytes, reader.Offset());
    if (!payload) {
        return frame;
    }
    frame.kind = FrameKind::ROOM_DATA;
    frame.messageType = *type;
    frame.payload = *payload;
    return frame;
}

// Writes exactly one msgpack value whatever the input, since the enclosing map has already
// announced its entry count. Types not listed here are sent as nil, so their key still arrives.
void PackVariant(msgpack::packer<msgpack::sbuffer>& packer, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            packer.pack(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            packer.pack(value.toLongLong());
            break;
        case QMetaType::Double:
            packer.pack(value.toDouble());
            break;
        case QMetaType::QString:
            packer.pack(value.toString().toStdString());
            break;
        default:
            packer.pack_nil();
            break;
    }
}

RoomFrame OfKind(FrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

}  // namespace

RoomFrame ParseRoomFrame(const QByteArray& bytes) {
    HeaderReader reader(bytes, 1);
    // Returns before the reader is used: its offset of 1 skips the kind byte and would lie beyond
    // the end of an empty frame.
    if (bytes.isEmpty()) {
        return {};
    }
    switch (static_cast<std::uint8_t>(bytes[0])) {
        case std::uint8_t(FrameKind::JOIN_ROOM):
            return ParseJoin(reader);
        case std::uint8_t(FrameKind::ERROR):
            return ParseError(reader);
        case std::uint8_t(FrameKind::LEAVE_ROOM):
            return OfKind(FrameKind::LEAVE_ROOM);
        case std::uint8_t(FrameKind::ROOM_DATA):
            return ParseData(reader, bytes);
        default:
            // Unknown kinds are reported rather than treated as malformed; RoomConnection ignores
            // them.
            return OfKind(FrameKind::OTHER);
    }
}

// A frame of the kind byte alone, which is the whole message for a join acknowledgement or a
// leave, and the start of a room message.
QByteArray ControlFrame(FrameKind kind) {
    return QByteArray(1, static_cast<char>(kind));
}

QByteArray RoomMessageFrame(const QString& type, const QVariantMap& payload) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // A type of up to 31 bytes is a fixstr, the same in both encodings.
    const std::string typeBytes = type.left(31).toStdString().substr(0, 31);
    packer.pack(typeBytes);
    // The count comes before the entries and must match the pairs written below. {"x": 5} becomes
    // 0x81 for one entry, 0xa1 0x78 for the key and 0x05 for the value.
    packer.pack_map(std::uint32_t(payload.size()));
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        packer.pack(it.key().toStdString());
        PackVariant(packer, it.value());
    }
    QByteArray frame = ControlFrame(FrameKind::ROOM_DATA);
    frame.append(buffer.data(), qsizetype(buffer.size()));
    return frame;
}

}  // namespace quorvane::multiplayer
