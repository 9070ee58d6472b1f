/*
 * Pins down the text exchanged with the matchmaking server: the HTTP address that asks for a seat,
 * the reading of the answer, and the WebSocket address opened with the seat it gave. Each test
 * feeds literals to free functions, so no server or event loop is needed and no state is shared.
 */
#include "platform/multiplayer/seat_reservation.h"

#include <gtest/gtest.h>

namespace quorvane::multiplayer {
namespace {

TEST(SeatReservationTest, RoomNamesAreOnePercentEncodedPathSegment) {
    const QUrl server("ws://127.0.0.1:2567");
    struct Case {
        QString name;
        QString url;
    };
    // A name must stay one segment: "../x/y" becomes "..%2Fx%2Fy" and cannot climb the path, and
    // "%41" becomes "%2541" so that it is not read back as "A".
    const Case cases[] = {
        {"alice42", "http://127.0.0.1:2567/matchmake/joinById/alice42"},
        {"a b", "http://127.0.0.1:2567/matchmake/joinById/a%20b"},
        {"../x/y", "http://127.0.0.1:2567/matchmake/joinById/..%2Fx%2Fy"},
        {"q?x=1#f", "http://127.0.0.1:2567/matchmake/joinById/q%3Fx%3D1%23f"},
        {"%41", "http://127.0.0.1:2567/matchmake/joinById/%2541"},
        {QString::fromUtf8("é"), "http://127.0.0.1:2567/matchmake/joinById/%C3%A9"},
    };
    for (const Case& c : cases) {
        // Compared fully encoded, because the default form of toString() would show "%20" as a
        // space again.
        EXPECT_EQ(MatchmakeUrl(server, "joinById", c.name).toString(QUrl::FullyEncoded), c.url)
            << c.name.toStdString();
    }
    // wss turns into https, and the base path is kept without doubling its slash.
    EXPECT_EQ(MatchmakeUrl(QUrl("wss://example.org/base/"), "create", "quorvane").toString(),
              "https://example.org/base/matchmake/create/quorvane");
}

TEST(SeatReservationTest, TheRoomSocketUrlCarriesTheSession) {
    const SeatReservation seat{"room 1", "proc", "s/1", "", ""};
    EXPECT_EQ(RoomSocketUrl(QUrl("http://127.0.0.1:9"), seat).toString(QUrl::FullyEncoded),
              "ws://127.0.0.1:9/proc/room%201?sessionId=s%2F1");
    // An address in the seat replaces the server's host and port, here 4001 instead of 4000.
    const SeatReservation elsewhere{"r", "p", "s", "127.0.0.1:4001", ""};
    EXPECT_EQ(RoomSocketUrl(QUrl("ws://127.0.0.1:4000"), elsewhere).toString(),
              "ws://127.0.0.1:4001/p/r?sessionId=s");
    const SeatReservation heldBefore{"r", "p", "s", "", "tok-1"};
    EXPECT_EQ(RoomSocketUrl(QUrl("ws://127.0.0.1:4000"), heldBefore).toString(),
              "ws://127.0.0.1:4000/p/r?sessionId=s&reconnectionToken=tok-1");
}

TEST(SeatReservationTest, AnswersAreASeatOrAnError) {
    const auto seat = ParseMatchmakeAnswer(
        R"({"room":{"roomId":"r","processId":"p","name":"quorvane"},"sessionId":"s"})");
    ASSERT_TRUE(std::holds_alternative<SeatReservation>(seat));
    EXPECT_EQ(std::get<SeatReservation>(seat).roomId, "r");
    EXPECT_EQ(std::get<SeatReservation>(seat).processId, "p");
    EXPECT_EQ(std::get<SeatReservation>(seat).sessionId, "s");

    const auto error = ParseMatchmakeAnswer(R"({"code":4212,"error":"room \"x\" not found"})");
    ASSERT_TRUE(std::holds_alternative<MatchmakeError>(error));
    EXPECT_EQ(std::get<MatchmakeError>(error).code, 4212);
    EXPECT_EQ(std::get<MatchmakeError>(error).message, "room \"x\" not found");

    // Bad JSON, a wrong shape and a wrong field type all end in the client's own code.
    for (const char* garbage : {"", "[]", "{\"room\":{}}", "{\"room\":{\"roomId\":1}}", "<html>"}) {
        const auto answer = ParseMatchmakeAnswer(garbage);
        ASSERT_TRUE(std::holds_alternative<MatchmakeError>(answer)) << garbage;
        EXPECT_EQ(std::get<MatchmakeError>(answer).code, CLIENT_INVALID_ANSWER);
    }
}

}  // namespace
}  // namespace quorvane::multiplayer
