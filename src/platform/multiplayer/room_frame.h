#pragma once
// The binary frames of the room server's WebSocket protocol (Colyseus 0.16).
//
// A frame starts with one protocol byte. JOIN_ROOM carries two length-prefixed UTF-8 strings
// (reconnection token, serializer id); ERROR a number and a string; ROOM_DATA a message type
// (string or number) followed by a MessagePack payload. The type and the ERROR fields use the
// server's "schema" encoding: MessagePack type bytes, but little-endian multi-byte integers,
// so they are read here; payloads go through msgpack-cxx. Parsing never throws: a malformed
// frame comes back with kind INVALID.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace quorvane::multiplayer {

enum class FrameKind : std::uint8_t {
    JOIN_ROOM = 10,
    ERROR = 11,
    LEAVE_ROOM = 12,
    ROOM_DATA = 13,
    INVALID = 0,
    OTHER = 1,
};

struct RoomFrame {
    FrameKind kind = FrameKind::INVALID;
    // JOIN_ROOM: the seat's reconnection token (without the room id).
    QString reconnectionToken;
    // ERROR: the server's code and message.
    std::int64_t errorCode = 0;
    QString errorMessage;
    // ROOM_DATA: the message type (text, or a number written in decimal) and its payload,
    // decoded to maps, lists, strings, integers, doubles, booleans and null variants.
    QString messageType;
    QVariant payload;
};

[[nodiscard]] RoomFrame ParseRoomFrame(const QByteArray& bytes);

// The one-byte frames a client sends: JOIN_ROOM acknowledges the join, LEAVE_ROOM asks to
// leave for good.
[[nodiscard]] QByteArray ControlFrame(FrameKind kind);

// A ROOM_DATA frame with a text type and a map payload packed by msgpack-cxx.
[[nodiscard]] QByteArray RoomMessageFrame(const QString& type, const QVariantMap& payload);

}  // namespace quorvane::multiplayer
