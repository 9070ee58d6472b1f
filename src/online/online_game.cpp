/*
 * Folds the room's messages into the state of one game and sends the player's wishes the other
 * way. Receive parses a payload and passes it to Begin or an Apply method, which checks that it
 * fits before touching state and emits signals after the update, so a slot can read the object at
 * once. The requests all go through Send and leave the board alone; the engine advances in Begin
 * and ApplyMoved. Clock times are kept as the last reading plus the moment it came, from which
 * RemainingMs works out the present value.
 */
#include "online/online_game.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/log.h"
#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

// The legal move of the side to move that `text` names, if any.
std::optional<Move> FindLegalMove(const Engine& engine, const QString& text) {
    const BoardState& position = engine.GetBoardState();
    // The text check comes first because the slicing below relies on the form: "e2e4" splits into
    // "e2" and "e4".
    if (!online::IsMoveText(text) || !Engine::GameGoesOn(position)) {
        return std::nullopt;
    }
    const int from = BitBoardUtils::GetSquareNumber(text.left(2).toStdString());
    const int to = BitBoardUtils::GetSquareNumber(text.mid(2, 2).toStdString());
    // The generated move is returned, not one built from the text, so it carries the engine's
    // other fields, such as IsBlack, which the page reads.
    for (const Move& move : engine.GetAllMoves(position.BlacksTurn)) {
        if (move.From == from && move.To == to) {
            return move;
        }
    }
    return std::nullopt;
}

void Ignore(const QString& type, const char* why) {
    log::Warning("Online game: ignored \"" + type.toStdString() + "\": " + why);
}

}  // namespace

OnlineGame::OnlineGame(Sender send, const Clock& clock, QObject* parent)
    : QObject(parent), send_(std::move(send)), clock_(clock) {}

OnlineGame::~OnlineGame() = default;

void OnlineGame::Receive(const QString& type, const QVariant& payload) {
    if (type == "start") {
        const auto start = online::ParseStart(payload);
        start ? Begin(*start) : Ignore(type, "malformed");
    } else if (type == "moved") {
        const auto moved = online::ParseMoved(payload);
        moved ? ApplyMoved(*moved) : Ignore(type, "malformed");
    } else if (type == "over") {
        const auto over = online::ParseOver(payload);
        over ? ApplyOver(*over) : Ignore(type, "malformed");
    } else if (type == "presence") {
        const auto presence = online::ParsePresence(payload);
        presence ? ApplyPresence(*presence) : Ignore(type, "malformed");
    } else if (type == "draw_offered") {
        const auto by = online::ParseDrawOffered(payload);
        if (!by || phase_ != Phase::PLAYING) {
            Ignore(type, by ? "no game in play" : "malformed");
            return;
        }
        drawOfferBy_ = by;
        emit DrawOfferChanged();
    } else if (type == "refused") {
        const auto reason = online::ParseRefused(payload);
        if (!reason) {
            Ignore(type, "malformed");
            return;
        }
        // Frees the player to try another move. The board needs no undo, since the refused move
        // was never played on it.
        moveInFlight_ = false;
        emit Refused(*reason);
    }
}

bool OnlineGame::SameGame(const online::StartMessage& start) const {
    // The sizes are compared first, so the loop below can index both lists. Clock and draw offer
    // take no part in the comparison.
    if (start.whiteNick != whiteNick_ || start.blackNick != blackNick_ || start.you != you_ ||
        start.moves.size() != qsizetype(moves_.size())) {
        return false;
    }
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        if (start.moves[qsizetype(i)] != MoveText(moves_[i])) {
            return false;
        }
    }
    return true;
}

void OnlineGame::Begin(const online::StartMessage& start) {
    // A seat that comes back to a finished game hears it again; it was already over here.
    if (phase_ == Phase::OVER && SameGame(start)) {
        return;
    }
    // The moves are replayed on a fresh engine, so one illegal move in the list leaves the game
    // held until now as it was.
    Engine replay;
    std::vector<Move> moves;
    for (const QString& text : start.moves) {
        const std::optional<Move> move = FindLegalMove(replay, text);
        if (!move) {
            Ignore("start", "a move that our rules do not allow");
            return;
        }
        replay.MakeMove(*move);
        moves.push_back(*move);
    }
    // Nothing can be rejected from here on, so the whole state is replaced together before Started
    // goes out.
    engine_ = std::move(replay);
    moves_ = std::move(moves);
    whiteNick_ = start.whiteNick;
    blackNick_ = start.blackNick;
    you_ = start.you;
    drawOfferBy_ = start.drawOffer;
    // Taken as present until a "presence" message says otherwise.
    opponentConnected_ = true;
    result_ = Result::NONE;
    reason_ = Reason::NONE;
    // A move sent before a reconnection is either in the replayed list or not; both ways there is
    // no answer left to wait for.
    moveInFlight_ = false;
    phase_ = Phase::PLAYING;
    ReadClock(start.clock);
    emit Started();
}

void OnlineGame::ApplyMoved(const online::MovedMessage& moved) {
    if (phase_ != Phase::PLAYING) {
        Ignore("moved", "no game in play");
        return;
    }
    const std::optional<Move> move = FindLegalMove(engine_, moved.move);
    if (!move) {
        Ignore("moved", "a move that our rules do not allow");
        return;
    }
    engine_.MakeMove(*move);
    moves_.push_back(*move);
    moveInFlight_ = false;
    // Noted before the reset: a move by either side ends a standing offer, and listeners hear of
    // it only if there was one.
    const bool offerLapsed = drawOfferBy_.has_value();
    drawOfferBy_.reset();
    ReadClock(moved.clock);
    emit MoveMade(*move);
    if (offerLapsed) {
        emit DrawOfferChanged();
    }
    emit ClockUpdated();
}

// The order matters: RemainingMs counts down only while the phase is PLAYING and a side is
// running, so the time left is stored before either is cleared.
void OnlineGame::ApplyOver(const online::OverMessage& over) {
    if (phase_ != Phase::PLAYING) {
        Ignore("over", "no game in play");
        return;
    }
    // The clocks stop where they stand now.
    if (running_) {
        (*running_ == Side::WHITE ? whiteMs_ : blackMs_) = RemainingMs(*running_);
        running_.reset();
    }
    // Our count-down trails the server's by the message's way here: a flag that fell is at 0.
    if (over.reason == Reason::TIME) {
        (over.result == Result::WHITE_WINS ? blackMs_ : whiteMs_) = 0;
    }
    result_ = over.result;
    reason_ = over.reason;
    phase_ = Phase::OVER;
    moveInFlight_ = false;
    drawOfferBy_.reset();
    emit ClockUpdated();
    emit Finished();
}

void OnlineGame::ApplyPresence(const online::PresenceMessage& presence) {
    // The message reports both seats; the player's own is not looked at.
    const bool connected = you_ == Side::WHITE ? presence.black : presence.white;
    if (connected != opponentConnected_) {
        opponentConnected_ = connected;
        emit OpponentPresenceChanged(connected);
    }
}

void OnlineGame::ReadClock(const std::optional<online::ClockReading>& clock) {
    hasClock_ = clock.has_value();
    if (!clock) {
        // The old millisecond values stay, but hasClock_ tells readers not to show them.
        running_.reset();
        return;
    }
    whiteMs_ = clock->whiteMs;
    blackMs_ = clock->blackMs;
    incrementMs_ = clock->incrementMs;
    running_ = clock->running;
    clockReadAt_ = clock_.Now();
}

bool OnlineGame::InPlay() const {
    return phase_ == Phase::PLAYING && Engine::GameGoesOn(engine_.GetBoardState());
}

bool OnlineGame::Send(const QString& type, const QVariantMap& payload) {
    // Out of play the sender is not called at all. True means the message was handed over, not
    // that the server accepted it.
    return InPlay() && send_(type, payload);
}

bool OnlineGame::RequestMove(const Move& move) {
    if (!IsYourTurn() || moveInFlight_) {
        return false;
    }
    const QString text = MoveText(move);
    if (!FindLegalMove(engine_, text) || !Send("move", QVariantMap{{"move", text}})) {
        return false;
    }
    // Set only after a successful send; otherwise no answer would come to clear it and the player
    // could not move again.
    moveInFlight_ = true;
    return true;
}

bool OnlineGame::Resign() {
    return Send("resign");
}

bool OnlineGame::OfferDraw() {
    // An empty optional differs from any side, so this passes with no offer standing and stops a
    // second offer by the player. The offer is recorded when "draw_offered" arrives, not here.
    return drawOfferBy_ != you_ && Send("offer_draw");
}

bool OnlineGame::AcceptDraw() {
    return drawOfferBy_.has_value() && *drawOfferBy_ != you_ && Send("accept_draw");
}

OnlineGame::Side OnlineGame::turn() const {
    return engine_.GetBoardState().BlacksTurn ? Side::BLACK : Side::WHITE;
}

std::vector<Move> OnlineGame::MovesFrom(int square) const {
    std::vector<Move> moves;
    // While a sent move awaits its answer there are no moves to offer, in line with RequestMove.
    if (!IsYourTurn() || moveInFlight_) {
        return moves;
    }
    for (const Move& move : engine_.GetAllMoves(you_ == Side::BLACK)) {
        if (move.From == square) {
            moves.push_back(move);
        }
    }
    return moves;
}

qint64 OnlineGame::RemainingMs(Side side) const {
    const qint64 base = side == Side::WHITE ? whiteMs_ : blackMs_;
    if (!hasClock_ || running_ != side || phase_ != Phase::PLAYING) {
        return base;
    }
    // Clock values are seconds: a base of 60000 read at 100.0 gives 57500 at 102.5. The inner max
    // keeps a clock that steps back from adding time, the outer one stops at 0.
    const auto elapsed = qint64((clock_.Now() - clockReadAt_) * 1000.0);
    return std::max<qint64>(0, base - std::max<qint64>(0, elapsed));
}

int OnlineGame::OutcomeForYou() const {
    switch (result_) {
        case Result::WHITE_WINS:
            return you_ == Side::WHITE ? 1 : -1;
        case Result::BLACK_WINS:
            return you_ == Side::BLACK ? 1 : -1;
        case Result::DRAW:
        case Result::NONE:
            // Zero stands for a draw and for no result yet; phase() tells them apart.
            return 0;
    }
    return 0;
}

QString OnlineGame::SideName(Side side) {
    return side == Side::WHITE ? QStringLiteral("White") : QStringLiteral("Black");
}

QString OnlineGame::MoveText(const Move& move) {
    // The inverse of the slicing in FindLegalMove; SameGame compares moves in this form.
    return QString::fromStdString(BitBoardUtils::GetLabel(move.From) +
                                  BitBoardUtils::GetLabel(move.To));
}

}  // namespace quorvane
