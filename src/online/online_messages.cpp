/*
 * Turns loosely typed payloads into typed messages, or into nothing when a member has the wrong
 * shape. The helpers test the exact QVariant type before converting, because QVariant would
 * otherwise turn a wrong type into text or a default. Each parser gathers its required members as
 * optionals and refuses the payload if one is empty. Members that may be null also need an `ok`
 * flag, since an empty optional alone cannot tell null from malformed. Result and reason texts go
 * through name tables, and ReasonName reads the reason table the other way round.
 */
#include "online/online_messages.h"

#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>
#include <limits>
#include <utility>

namespace quorvane::online {
namespace {

// A missing member comes out of the map as an invalid variant, an explicit null as a valid one
// holding null; both count as null here.
bool IsNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

std::optional<QString> Text(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(key);
    // The type is tested first because toString() would also accept a number, turning 5 into "5".
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

// Whole milliseconds; the server may send them as integers or, after arithmetic, as doubles.
std::optional<qint64> Milliseconds(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(key);
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qint64 ms = value.toLongLong(&ok);
            return ok && ms >= 0 ? std::optional<qint64>(ms) : std::nullopt;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double ms = value.toDouble();
            // The limit is 2147483647 * 1000 = 2147483647000 ms, well inside qint64, so the cast
            // below is defined. NaN fails the comparison and is refused; a fraction is cut off, so
            // 1500.7 becomes 1500.
            constexpr double kMost = double(std::numeric_limits<qint32>::max()) * 1000.0;
            return ms >= 0 && ms <= kMost ? std::optional<qint64>(qint64(ms)) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// A member that is a colour or null; `ok` false for anything else.
std::optional<Colour> ColourOrNull(const QVariantMap& map, const char* key, bool& ok) {
    const QVariant value = map.value(key);
    if (IsNull(value)) {
        return std::nullopt;
    }
    const std::optional<Colour> colour = ParseColour(value);
    // The flag is only ever lowered here, so several members can share it and one bad member is
    // remembered. The caller must set it to true first.
    ok = ok && colour.has_value();
    return colour;
}

// One bad entry refuses the whole list. An empty list is valid and gives an empty QStringList,
// which is not the same as no value.
std::optional<QStringList> MoveTexts(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    QStringList moves;
    for (const QVariant& move : value.toList()) {
        if (move.typeId() != QMetaType::QString || !IsMoveText(move.toString())) {
            return std::nullopt;
        }
        moves.append(move.toString());
    }
    return moves;
}

// One name each, as the protocol writes them; NONE has none.
constexpr std::pair<Reason, const char*> kReasonNames[] = {
    {Reason::ELIMINATION, "elimination"},
    {Reason::LAST_RANK, "last_rank"},
    {Reason::NO_MOVES, "no_moves"},
    {Reason::NEITHER_CAN_MOVE, "neither_can_move"},
    {Reason::RESIGNATION, "resignation"},
    {Reason::AGREEMENT, "agreement"},
    {Reason::TIME, "time"},
    {Reason::ABANDONMENT, "abandonment"},
};

// NONE has no entry, so no text from the server can produce it.
constexpr std::pair<Result, const char*> kResultNames[] = {
    {Result::WHITE_WINS, "1-0"}, {Result::BLACK_WINS, "0-1"}, {Result::DRAW, "1/2-1/2"}};

// Exact, case-sensitive search. Empty text matches no entry in either table, which ParseOver
// relies on for missing members.
template <class Enum, std::size_t N>
std::optional<Enum> Named(const std::pair<Enum, const char*> (&names)[N], const QString& text) {
    for (const auto& [value, name] : names) {
        if (text == QLatin1String(name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

QString ReasonName(Reason reason) {
    for (const auto& [value, name] : kReasonNames) {
        if (value == reason) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

bool IsMoveText(const QString& text) {
    // Built on the first call and then reused. Only the form counts, so "a1a1" passes.
    static const QRegularExpression kMove("^[a-h][1-8][a-h][1-8]$");
    return kMove.match(text).hasMatch();
}

std::optional<Colour> ParseColour(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    // The match is case-sensitive: "White" gives nothing.
    if (value.toString() == "white") {
        return Colour::WHITE;
    }
    if (value.toString() == "black") {
        return Colour::BLACK;
    }
    return std::nullopt;
}

// An empty return with `ok` true means no clock, with `ok` false a malformed one. The flag is
// overwritten whatever it held before, so callers must not pass one that already carries other
// findings.
std::optional<ClockReading> ParseClock(const QVariant& value, bool& ok) {
    ok = true;
    if (IsNull(value)) {
        return std::nullopt;
    }
    ok = false;
    if (value.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    const auto white = Milliseconds(map, "white");
    const auto black = Milliseconds(map, "black");
    const auto increment = Milliseconds(map, "increment");
    if (!white || !black || !increment) {
        return std::nullopt;
    }
    // Raised before the colour is read, because ColourOrNull can only lower it. A null "running"
    // keeps the clock; "red" refuses it.
    ok = true;
    ClockReading clock{*white, *black, *increment, ColourOrNull(map, "running", ok)};
    return ok ? std::optional<ClockReading>(clock) : std::nullopt;
}

std::optional<StartMessage> ParseStart(const QVariant& payload) {
    // A payload that cannot become a map gives an empty one, so the lookups can run before its
    // type is tested below.
    const QVariantMap map = payload.toMap();
    const auto white = Text(map, "white");
    const auto black = Text(map, "black");
    const auto you = ParseColour(map.value("you"));
    const auto moves = MoveTexts(map.value("moves"));
    if (payload.typeId() != QMetaType::QVariantMap || !white || !black || !you || !moves) {
        return std::nullopt;
    }
    bool ok = true;
    StartMessage start{*white,
                       *black,
                       *you,
                       *moves,
                       ColourOrNull(map, "turn", ok),
                       std::nullopt,
                       ColourOrNull(map, "drawOffer", ok)};
    // A separate flag, because ParseClock resets the one it gets: with a shared flag, a "turn" of
    // "red" followed by a null clock would end as true and the message would be accepted.
    bool clockOk = false;
    start.clock = ParseClock(map.value("clock"), clockOk);
    return ok && clockOk ? std::optional<StartMessage>(start) : std::nullopt;
}

// Only "move" is required: a map holding just "e2e4" there gives a message with no turn and no
// clock.
std::optional<MovedMessage> ParseMoved(const QVariant& payload) {
    const QVariantMap map = payload.toMap();
    const auto move = Text(map, "move");
    if (payload.typeId() != QMetaType::QVariantMap || !move || !IsMoveText(*move)) {
        return std::nullopt;
    }
    bool ok = true;
    MovedMessage moved{*move, ColourOrNull(map, "turn", ok), std::nullopt};
    bool clockOk = false;
    moved.clock = ParseClock(map.value("clock"), clockOk);
    return ok && clockOk ? std::optional<MovedMessage>(moved) : std::nullopt;
}

std::optional<OverMessage> ParseOver(const QVariant& payload) {
    const QVariantMap map = payload.toMap();
    // A missing or non-text member becomes empty text, finds no name and so refuses the message. A
    // payload that is no map ends the same way.
    const auto result = Named(kResultNames, Text(map, "result").value_or(QString()));
    const auto reason = Named(kReasonNames, Text(map, "reason").value_or(QString()));
    if (!result || !reason) {
        return std::nullopt;
    }
    return OverMessage{*result, *reason};
}

std::optional<PresenceMessage> ParsePresence(const QVariant& payload) {
    const QVariantMap map = payload.toMap();
    const QVariant white = map.value("white");
    const QVariant black = map.value("black");
    // Both members must be real booleans; a missing one is refused, not read as an absent player.
    if (white.typeId() != QMetaType::Bool || black.typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return PresenceMessage{white.toBool(), black.toBool()};
}

// Unlike the turn or the draw offer in a start message, a null colour here means no message.
std::optional<Colour> ParseDrawOffered(const QVariant& payload) {
    return ParseColour(payload.toMap().value("by"));
}

std::optional<QString> ParseRefused(const QVariant& payload) {
    return Text(payload.toMap(), "reason");
}

}  // namespace quorvane::online
