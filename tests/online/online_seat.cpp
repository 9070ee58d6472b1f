/*
 * Plays whole games between clients of a room server and searches for move sequences that end in a
 * chosen way. A seat sends its game's messages through its client and feeds the room's messages
 * back into the game. OnlinePair takes two seats through connecting, creating and joining, waiting
 * after each step, while RandomGame only starts each step and then plays on from the games'
 * signals. Search and replay need no server: they run on a local Engine and share Verdict, which
 * turns an engine result into result and reason texts.
 */
#include "online_seat.h"

#include <QTimer>
#include <algorithm>
#include <iterator>

#include "room_server_process.h"

namespace quorvane::testing {

// Members are built in the header's order: the client and the clock before the game that uses
// them, the spies last. The spies are attached before the seat connects, so they record from the
// first signal on. The send function captures `this`, which ties the game to this seat's address.
OnlineSeat::OnlineSeat(const QUrl& url, const QString& nick)
    : client(url),
      game([this](const QString& type,
                  const QVariantMap& payload) { return client.SendRoomMessage(type, payload); },
           clock),
      started(&game, &OnlineGame::Started),
      finished(&game, &OnlineGame::Finished),
      refused(&game, &OnlineGame::Refused),
      moveMade(&game, &OnlineGame::MoveMade),
      disconnected(&client, &multiplayer::MultiplayerClient::Disconnected) {
    client.SetGameVersion("1");
    client.SetNickName(nick);
    // With the game as receiver, Qt drops the connection when the game is destroyed, which happens
    // before the client goes.
    QObject::connect(&client, &multiplayer::MultiplayerClient::RoomMessage, &game,
                     &OnlineGame::Receive);
}

bool OnlineSeat::Connect() {
    // A refused call returns false at once without waiting; a wait that runs out gives false too.
    return client.ConnectUsingSettings() && WaitUntil([&] { return client.IsConnected(); });
}

bool OnlineSeat::CreateRoom(const QString& name, bool creatorIsBlack,
                            std::optional<multiplayer::TimeControl> timeControl) {
    multiplayer::RoomOptions options;
    // The colour choice travels as the room property "c", true when the creator plays Black.
    options.customRoomProperties = {{"c", creatorIsBlack}};
    options.customRoomPropertiesForLobby = {"c"};
    options.clock = timeControl;
    return client.CreateRoom(name, options) && WaitUntil([&] { return client.InRoom(); });
}

bool OnlineSeat::JoinRoom(const QString& name) {
    return client.JoinRoom(name) && WaitUntil([&] { return client.InRoom(); });
}

bool OnlineSeat::WaitForStart(int timeoutMs) {
    // A game that is already over also passes, which is why OnlinePair checks for PLAYING as well.
    return WaitUntil([&] { return game.phase() != OnlineGame::Phase::WAITING; }, timeoutMs);
}

std::optional<Move> OnlineSeat::LegalMove(const QString& text) const {
    // Lists the moves of the seat's own side, whoever is to move, so a match does not mean that it
    // is this seat's turn.
    for (const Move& move : game.engine().GetAllMoves(game.you() == OnlineGame::Side::BLACK)) {
        if (OnlineGame::MoveText(move) == text) {
            return move;
        }
    }
    return std::nullopt;
}

QStringList OnlineSeat::MoveTexts() const {
    QStringList texts;
    for (const Move& move : game.moves()) {
        texts << OnlineGame::MoveText(move);
    }
    return texts;
}

OnlinePair::OnlinePair(const QUrl& url, const QString& room,
                       std::optional<multiplayer::TimeControl> timeControl)
    : white(url, "white"), black(url, "black") {
    // The order matters: the room must exist before Black joins, and the start is awaited only
    // when both are in. The first step that fails skips the rest and leaves `ready` false.
    ready = white.Connect() && black.Connect() && white.CreateRoom(room, false, timeControl) &&
            black.JoinRoom(room) && white.WaitForStart() && black.WaitForStart() &&
            white.game.phase() == OnlineGame::Phase::PLAYING;
}

OnlineSeat& OnlinePair::ToMove() {
    // Only White's view is asked, so Black is the answer whenever White is not to move, also after
    // the end.
    return white.game.IsYourTurn() ? white : black;
}

OnlineSeat& OnlinePair::Waiting() {
    return white.game.IsYourTurn() ? black : white;
}

bool OnlinePair::Play(const QString& text, int timeoutMs) {
    OnlineSeat& mover = ToMove();
    const auto move = mover.LegalMove(text);
    // Counted before the request, so that the announcement of this very move is seen as an
    // increase.
    const std::size_t before = white.game.moves().size();
    if (!move || !mover.game.RequestMove(*move)) {
        return false;
    }
    // Each seat hears of the move over its own connection. Waiting for both keeps the next Play()
    // from working on a position that one of them has not reached.
    return WaitUntil(
        [&] { return white.game.moves().size() > before && black.game.moves().size() > before; },
        timeoutMs);
}

// The index names the room and the players and seeds the generator: 0 gives seed 1, 1 gives 7920.
// It is widened before the multiplication, so a large index does not overflow an int.
RandomGame::RandomGame(const QUrl& url, int index, int moveCap, int minDelayMs, int maxDelayMs)
    : room_("random_game_" + QString::number(index)),
      white_(url, "w" + QString::number(index)),
      black_(url, "b" + QString::number(index)),
      moveCap_(moveCap),
      minDelayMs_(minDelayMs),
      maxDelayMs_(maxDelayMs),
      random_(std::uint64_t(index) * 7919 + 1) {
    for (OnlineSeat* seat : {&white_, &black_}) {
        // Started triggers the first move and MoveMade the later ones. Both seats hear both
        // signals, and Turn() returns early for the seat that is not to move.
        QObject::connect(&seat->game, &OnlineGame::Started, [this, seat] { Turn(*seat); });
        QObject::connect(&seat->game, &OnlineGame::MoveMade, [this, seat] { Turn(*seat); });
        // The offering seat hears of its own offer too, so only an offer by the other side is
        // accepted.
        QObject::connect(&seat->game, &OnlineGame::DrawOfferChanged, [seat] {
            if (seat->game.drawOfferBy() && *seat->game.drawOfferBy() != seat->game.you()) {
                (void)seat->game.AcceptDraw();
            }
        });
    }
}

bool RandomGame::Connect() {
    return white_.client.ConnectUsingSettings() && black_.client.ConnectUsingSettings();
}

bool RandomGame::Connected() const {
    return white_.client.IsConnected() && black_.client.IsConnected();
}

bool RandomGame::Create() {
    multiplayer::RoomOptions options;
    options.customRoomProperties = {{"c", false}};
    return white_.client.CreateRoom(room_, options);
}

bool RandomGame::Join() {
    // Needs the room to exist, so it belongs after Created() has become true.
    return black_.client.JoinRoom(room_);
}

bool RandomGame::Started() const {
    return white_.game.phase() != OnlineGame::Phase::WAITING &&
           black_.game.phase() != OnlineGame::Phase::WAITING;
}

bool RandomGame::Over() const {
    return white_.game.phase() == OnlineGame::Phase::OVER &&
           black_.game.phase() == OnlineGame::Phase::OVER;
}

// The seat to move thinks a little, then plays at random, or offers the draw at the cap.
void RandomGame::Turn(OnlineSeat& seat) {
    // A move that ended the game on the board is announced before the "over".
    if (!seat.game.IsYourTurn() || !Engine::GameGoesOn(seat.game.engine().GetBoardState())) {
        return;
    }
    if (seat.game.moves().size() >= std::size_t(moveCap_)) {
        (void)seat.game.OfferDraw();
        return;
    }
    // Delay and pick are both drawn now, not when the timer fires, so each turn takes its numbers
    // from the generator in one go. Both ends of the delay range are included.
    const int delay = std::uniform_int_distribution<int>(minDelayMs_, maxDelayMs_)(random_);
    const std::uint64_t pick = random_();
    // With the game as context object, the timer's call is dropped if the game is destroyed first.
    QTimer::singleShot(delay, &seat.game, [&seat, pick] {
        const auto legal =
            seat.game.engine().GetAllMoves(seat.game.you() == OnlineGame::Side::BLACK);
        // The game may have ended during the delay, so the turn is checked again. The test for an
        // empty list also keeps the modulo from dividing by zero; a pick of 17 among 5 moves takes
        // index 2.
        if (seat.game.IsYourTurn() && !legal.empty()) {
            (void)seat.game.RequestMove(legal[pick % legal.size()]);
        }
    });
}

QString ReasonText(BoardEnding ending) {
    switch (ending) {
        case BoardEnding::ELIMINATION:
            return "elimination";
        case BoardEnding::LAST_RANK:
            return "last_rank";
        case BoardEnding::NO_MOVES:
            return "no_moves";
        case BoardEnding::NEITHER_CAN_MOVE:
            return "neither_can_move";
    }
    return {};
}

QStringList LegalMoveTexts(const Engine& engine) {
    QStringList texts;
    for (const Move& move : engine.GetAllMoves(engine.GetBoardState().BlacksTurn)) {
        texts << OnlineGame::MoveText(move);
    }
    return texts;
}

namespace {

Replay Verdict(int result, Engine::WinMethod method) {
    Replay replay;
    if (result == Engine::RESULT_GAME_NOT_OVER) {
        return replay;
    }
    // A drawn result has a single reason here, so the win method is not looked at.
    if (result == Engine::RESULT_DRAWN) {
        replay.result = "1/2-1/2";
        replay.reason = "neither_can_move";
        return replay;
    }
    replay.result = result == Engine::RESULT_WHITE_WINS ? "1-0" : "0-1";
    replay.reason = method == Engine::WinMethod::ELIMINATION         ? "elimination"
                    : method == Engine::WinMethod::LAST_RANK_REACHED ? "last_rank"
                                                                     : "no_moves";
    return replay;
}

// Keeps the captures, else the moves after which the opponent can capture, when there are any.
void OfferCaptures(Engine& engine, std::vector<Move>& moves) {
    std::vector<Move> offers;
    for (const Move& move : moves) {
        // One capture in the list is enough to leave the list as it is.
        if (!move.IsQuietMove()) {
            return;
        }
        // The move is tried on the caller's engine and taken back below, so the position is
        // unchanged afterwards. A move that ends the game leaves no reply and is not an offer.
        if (engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER) {
            const auto replies = engine.GetAllMoves(!move.IsBlack);
            if (std::any_of(replies.begin(), replies.end(),
                            [](const Move& m) { return !m.IsQuietMove(); })) {
                offers.push_back(move);
            }
        }
        engine.UndoMove();
    }
    // Without an offer the list stays whole, so a list that had moves never becomes empty.
    if (!offers.empty()) {
        moves = std::move(offers);
    }
}

}  // namespace

Replay ReplayOnEngine(const QStringList& moves) {
    Engine engine;
    int result = Engine::RESULT_GAME_NOT_OVER;
    for (const QString& text : moves) {
        const auto legal = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
        const auto it = std::find_if(legal.begin(), legal.end(), [&](const Move& m) {
            return OnlineGame::MoveText(m) == text;
        });
        // A move after the end counts as illegal just like an unknown text, and the result reached
        // so far is dropped.
        if (it == legal.end() || result != Engine::RESULT_GAME_NOT_OVER) {
            Replay illegal;
            illegal.allLegal = false;
            return illegal;
        }
        result = engine.MakeMove(*it);
    }
    return Verdict(result, engine.winMethod);
}

QStringList FindGameEndingIn(BoardEnding ending, std::uint64_t firstSeed,
                             std::uint64_t* seedFound) {
    const QString wanted = ReasonText(ending);
    if (firstSeed == 0) {
        firstSeed = ending == BoardEnding::ELIMINATION ? ELIMINATION_SEED : 1;
    }
    for (std::uint64_t seed = firstSeed;; ++seed) {
        // A fresh generator and engine for each seed make a game depend on its seed alone. The
        // standard fixes the numbers of mt19937_64 but not those of the distributions, so another
        // standard library may find other seeds.
        std::mt19937_64 random(seed);
        // Each game has its own appetite for captures, from none to all; every other one shuns
        // the last rank, and in every third both sides capture whenever they can and otherwise
        // offer a pawn (elimination is rare otherwise).
        const bool contact = seed % 3 == 0;
        // Seed 8 gives 3 / 4 = 0.75 and shuns the last rank; seed 7 gives 0.5 and does not; seed 9
        // is a contact game with 1.0.
        const double captureChance = contact ? 1.0 : double(seed % 5) / 4.0;
        const bool shunLastRank = contact || seed % 2 == 0;
        Engine engine;
        QStringList moves;
        int result = Engine::RESULT_GAME_NOT_OVER;
        while (result == Engine::RESULT_GAME_NOT_OVER) {
            auto legal = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
            const auto reachesLastRank = [](const Move& m) {
                return m.IsBlack ? m.To >= 56 : m.To < 8;
            };
            // If every move reaches the last rank they all stay, since the draw below needs at
            // least one move.
            if (shunLastRank && !std::all_of(legal.begin(), legal.end(), reachesLastRank)) {
                std::erase_if(legal, reachesLastRank);
            }
            if (contact) {
                OfferCaptures(engine, legal);
            }
            std::vector<Move> quiet;
            std::copy_if(legal.begin(), legal.end(), std::back_inserter(quiet),
                         [](const Move& m) { return m.IsQuietMove(); });
            // The draw lies in [0, 1), so a chance of 0 never passes and a chance of 1 does. The
            // quiet pool is used only when it has moves, which keeps size() - 1 from wrapping
            // around.
            const bool capture =
                quiet.empty() || std::uniform_real_distribution<>(0, 1)(random) < captureChance;
            const auto& pool = capture ? legal : quiet;
            const Move move =
                pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
            moves << OnlineGame::MoveText(move);
            result = engine.MakeMove(move);
        }
        if (Verdict(result, engine.winMethod).reason == wanted) {
            if (seedFound) {
                *seedFound = seed;
            }
            return moves;
        }
    }
}

}  // namespace quorvane::testing
