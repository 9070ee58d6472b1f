#pragma once
// The room server's game messages, read from their decoded payloads (maps of strings,
// numbers, booleans, lists and nulls, as MultiplayerClient hands them over). Pure functions:
// each returns nothing when the payload does not have the shape the protocol gives, so a
// caller never acts on half a message. Squares and moves are checked for form only; whether a
// move is legal is the rules engine's business.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace quorvane::online {

enum class Colour { WHITE, BLACK };

// The server's "1-0", "0-1", "1/2-1/2".
enum class Result { NONE, WHITE_WINS, BLACK_WINS, DRAW };
// How a game ended; the first four are the board's, the rest the players' or the clock's.
enum class Reason {
    NONE,
    ELIMINATION,
    LAST_RANK,
    NO_MOVES,
    NEITHER_CAN_MOVE,
    RESIGNATION,
    AGREEMENT,
    TIME,
    ABANDONMENT,
};

struct ClockReading {
    qint64 whiteMs = 0;
    qint64 blackMs = 0;
    qint64 incrementMs = 0;
    std::optional<Colour> running;
};

struct StartMessage {
    QString whiteNick;
    QString blackNick;
    Colour you = Colour::WHITE;
    QStringList moves;  // "e2e4" texts, in the order played
    std::optional<Colour> turn;
    std::optional<ClockReading> clock;  // none: the game has no clock
    std::optional<Colour> drawOffer;
};

struct MovedMessage {
    QString move;
    std::optional<Colour> turn;
    std::optional<ClockReading> clock;
};

struct OverMessage {
    Result result = Result::NONE;
    Reason reason = Reason::NONE;
};

struct PresenceMessage {
    bool white = true;
    bool black = true;
};

[[nodiscard]] std::optional<Colour> ParseColour(const QVariant& value);
// A JSON-like null (or a missing member) is a game without a clock; anything but null or a
// well-formed clock is malformed, reported through `ok`.
[[nodiscard]] std::optional<ClockReading> ParseClock(const QVariant& value, bool& ok);

[[nodiscard]] std::optional<StartMessage> ParseStart(const QVariant& payload);
[[nodiscard]] std::optional<MovedMessage> ParseMoved(const QVariant& payload);
[[nodiscard]] std::optional<OverMessage> ParseOver(const QVariant& payload);
[[nodiscard]] std::optional<PresenceMessage> ParsePresence(const QVariant& payload);
[[nodiscard]] std::optional<Colour> ParseDrawOffered(const QVariant& payload);
[[nodiscard]] std::optional<QString> ParseRefused(const QVariant& payload);

// The protocol's name of a reason ("elimination", ..., "abandonment"); "" for NONE.
[[nodiscard]] QString ReasonName(Reason reason);

// "e2e4": two squares a1..h8; anything else is not a move text.
[[nodiscard]] bool IsMoveText(const QString& text);

}  // namespace quorvane::online
