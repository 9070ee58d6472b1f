#pragma once
// Test and benchmark helpers for games over the real room server: one seat (a client and its
// view of the game, wired as the application wires them), and move sequences for each way a
// game can end on the board, found by a seeded random search on our rules engine.

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "online/online_game.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/steady_clock.h"
#include "rules/engine.h"

namespace quorvane::testing {

struct OnlineSeat {
    explicit OnlineSeat(const QUrl& url, const QString& nick = "p");

    // Lobby, then the room (created when `create`), then waits for the game's start.
    bool Connect();
    bool CreateRoom(const QString& name, bool creatorIsBlack,
                    std::optional<multiplayer::TimeControl> clock = std::nullopt);
    bool JoinRoom(const QString& name);
    bool WaitForStart(int timeoutMs = 10000);

    // The legal move of this seat with the text "e2e4" in the game's position, if any.
    [[nodiscard]] std::optional<Move> LegalMove(const QString& text) const;
    [[nodiscard]] QStringList MoveTexts() const;

    multiplayer::MultiplayerClient client;
    SteadyClock clock;
    OnlineGame game;
    QSignalSpy started, finished, refused, moveMade, disconnected;
};

// Both seats of one room, the creator White.
struct OnlinePair {
    OnlinePair(const QUrl& url, const QString& room,
               std::optional<multiplayer::TimeControl> clock = std::nullopt);
    // False unless both games started.
    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] OnlineSeat& ToMove();
    [[nodiscard]] OnlineSeat& Waiting();
    // The side to move requests the move and both seats see it announced.
    bool Play(const QString& text, int timeoutMs = 10000);

    OnlineSeat white;
    OnlineSeat black;
    bool ready = false;
};

// Two seats of one room ("random_game_<index>", the creator White) playing random legal moves,
// each after a delay drawn from [minDelayMs, maxDelayMs], from a generator seeded by the index.
// At `moveCap` moves the side to move offers a draw and the other accepts, so every game ends.
class RandomGame {
  public:
    RandomGame(const QUrl& url, int index, int moveCap, int minDelayMs, int maxDelayMs);

    // Each starts a step for both seats; the queries tell when it is done.
    bool Connect();
    bool Create();
    bool Join();
    [[nodiscard]] bool Connected() const;
    [[nodiscard]] bool Created() const { return white_.client.InRoom(); }
    [[nodiscard]] bool Started() const;
    [[nodiscard]] bool Over() const;

    [[nodiscard]] const OnlineSeat& White() const { return white_; }
    [[nodiscard]] const OnlineSeat& Black() const { return black_; }
    [[nodiscard]] const QString& Room() const { return room_; }

  private:
    void Turn(OnlineSeat& seat);

    QString room_;
    OnlineSeat white_;
    OnlineSeat black_;
    int moveCap_;
    int minDelayMs_;
    int maxDelayMs_;
    std::mt19937_64 random_;
};

enum class BoardEnding { ELIMINATION, LAST_RANK, NO_MOVES, NEITHER_CAN_MOVE };

// The server's name of the ending ("elimination", "last_rank", "no_moves", "neither_can_move").
[[nodiscard]] QString ReasonText(BoardEnding ending);

// A whole game (move texts) that ends that way, from a seeded random search that tries seeds
// from `firstSeed` on; the same every run. Elimination is rare in random games (a search from
// seed 1 takes 15 s to reach ELIMINATION_SEED), so firstSeed 0 starts there for it, at 1 for
// the others.
inline constexpr std::uint64_t ELIMINATION_SEED = 718710;
[[nodiscard]] QStringList FindGameEndingIn(BoardEnding ending, std::uint64_t firstSeed = 0,
                                           std::uint64_t* seedFound = nullptr);

// The server's result text ("1-0", "0-1", "1/2-1/2") and reason of replaying `moves` on our
// engine, or an empty result while the game goes on.
struct Replay {
    QString result;
    QString reason;
    bool allLegal = true;
};
[[nodiscard]] Replay ReplayOnEngine(const QStringList& moves);

// The side to move's legal move texts in `engine`'s position.
[[nodiscard]] QStringList LegalMoveTexts(const Engine& engine);

}  // namespace quorvane::testing
