/*
 * Feeds hand-written byte frames to the room protocol's parser and checks the kind and fields that
 * come out. The first byte selects the kind, and what follows is read accordingly: length-prefixed
 * strings for a join, a code and text for an error, a type and MessagePack payload for room data.
 * Truncated input must give INVALID, and the last test sends an encoded frame back through the
 * parser.
 */
#include "platform/multiplayer/room_frame.h"

#include <gtest/gtest.h>

#include <msgpack.hpp>

namespace quorvane::multiplayer {
namespace {

// Takes ints so that bytes above 127 can be written as 0xcd; the cast to char keeps their bit
// pattern.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

TEST(RoomFrameTest, ReadsTheJoinConfirmation) {
    // JOIN_ROOM, token "ab", serializer "none"
    const RoomFrame frame = ParseRoomFrame(Bytes({10, 2, 'a', 'b', 4, 'n', 'o', 'n', 'e'}));
    EXPECT_EQ(frame.kind, FrameKind::JOIN_ROOM);
    EXPECT_EQ(frame.reconnectionToken, "ab");
    // A token longer than the frame is not a confirmation.
    EXPECT_EQ(ParseRoomFrame(Bytes({10, 9, 'a', 'b'})).kind, FrameKind::INVALID);
}

TEST(RoomFrameTest, ReadsErrorCodesInTheServersLittleEndianEncoding) {
    struct Case {
        QByteArray bytes;
        std::int64_t code;
        QString message;
    };
    // MessagePack itself puts the high byte first, so these codes need a reading of their own:
    // 0x74 0x10 is 0x1074 = 4212, and 0xd4 0xfe is 0xfed4, which as a signed 16-bit number is
    // -300.
    const Case cases[] = {
        // 4212 as uint16 little-endian (0x1074), then fixstr "gone"
        {Bytes({11, 0xcd, 0x74, 0x10, 0xa4, 'g', 'o', 'n', 'e'}), 4212, "gone"},
        {Bytes({11, 0x05, 0xa0}), 5, ""},
        // -2 as a negative fixint, no message at all
        {Bytes({11, 0xfe}), -2, ""},
        // int16 -300 little-endian
        {Bytes({11, 0xd1, 0xd4, 0xfe, 0xa1, 'x'}), -300, "x"},
    };
    for (const Case& c : cases) {
        const RoomFrame frame = ParseRoomFrame(c.bytes);
        ASSERT_EQ(frame.kind, FrameKind::ERROR) << c.bytes.toHex().toStdString();
        EXPECT_EQ(frame.errorCode, c.code);
        EXPECT_EQ(frame.errorMessage, c.message);
    }
}

TEST(RoomFrameTest, ReadsARoomMessageWithAMessagePackPayload) {
    msgpack::sbuffer payload;
    msgpack::packer<msgpack::sbuffer> packer(payload);
    packer.pack_map(2);
    packer.pack(std::string("count"));
    packer.pack(1);
    packer.pack(std::string("max"));
    packer.pack(2);
    // 0xa7 announces a string of seven bytes, the length of "players"; the packed map follows
    // directly.
    QByteArray bytes = Bytes({13, 0xa7, 'p', 'l', 'a', 'y', 'e', 'r', 's'});
    bytes.append(payload.data(), qsizetype(payload.size()));

    const RoomFrame frame = ParseRoomFrame(bytes);
    ASSERT_EQ(frame.kind, FrameKind::ROOM_DATA);
    EXPECT_EQ(frame.messageType, "players");
    EXPECT_EQ(frame.payload.toMap().value("count").toInt(), 1);
    EXPECT_EQ(frame.payload.toMap().value("max").toInt(), 2);
}

TEST(RoomFrameTest, ANumericTypeAndAMissingPayloadAreAllowed) {
    const RoomFrame frame = ParseRoomFrame(Bytes({13, 0x07}));
    ASSERT_EQ(frame.kind, FrameKind::ROOM_DATA);
    // The type may be a number, here the one-byte integer 7, and is handed on as its decimal text.
    EXPECT_EQ(frame.messageType, "7");
    EXPECT_FALSE(frame.payload.isValid());
}

TEST(RoomFrameTest, MalformedFramesAreInvalidNotACrash) {
    // The first case is an empty frame. In the others a length promises more than is there: 0xcd
    // needs two bytes and gets one, 0xa5 announces five characters and gets one, 0xdc needs a
    // two-byte length and gets one.
    const QByteArray cases[] = {
        {},
        Bytes({10}),                         // join without its strings
        Bytes({10, 5, 'a'}),                 // token longer than the frame
        Bytes({11}),                         // error without a code
        Bytes({11, 0xcd, 0x01}),             // code cut short
        Bytes({11, 0x01, 0xa5, 'a'}),        // message cut short
        Bytes({13}),                         // data without a type
        Bytes({13, 0xa3, 'a'}),              // type cut short
        Bytes({13, 0xa1, 'a', 0xdc, 0xff}),  // payload cut short
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(ParseRoomFrame(bytes).kind, FrameKind::INVALID) << bytes.toHex().toStdString();
    }
    // An unhandled kind is not malformed: it is reported as OTHER, apart from INVALID.
    EXPECT_EQ(ParseRoomFrame(Bytes({14, 1, 2})).kind, FrameKind::OTHER);
}

TEST(RoomFrameTest, AnEncodedMessageReadsBackAsSent) {
    const QByteArray frame = RoomMessageFrame("props", {{"c", true}, {"n", 3}, {"s", "x"}});
    const RoomFrame parsed = ParseRoomFrame(frame);
    ASSERT_EQ(parsed.kind, FrameKind::ROOM_DATA);
    EXPECT_EQ(parsed.messageType, "props");
    const QVariantMap map = parsed.payload.toMap();
    EXPECT_EQ(map.value("c").toBool(), true);
    EXPECT_EQ(map.value("n").toInt(), 3);
    EXPECT_EQ(map.value("s").toString(), "x");
    // A control frame is its kind byte alone, with nothing after it.
    EXPECT_EQ(ControlFrame(FrameKind::LEAVE_ROOM), Bytes({12}));
}

}  // namespace
}  // namespace quorvane::multiplayer
