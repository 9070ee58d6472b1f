// 200 games at once on loopback: 400 of our clients play random legal moves with small random
// delays (one seeded generator per game). A game still going after MOVE_CAP moves is drawn by
// agreement, so every game ends. Every game must finish, both seats must agree on its end, and
// every board ending must be what our rules engine says of the moves.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <iostream>
#include <memory>
#include <vector>

#include "online_seat.h"
#include "room_server_process.h"

namespace quorvane::testing {
namespace {

// Each game has two seats, which makes 400 connections to one server process.
constexpr int GAMES = 200;
constexpr int MOVE_CAP = 40;
constexpr int MAX_DELAY_MS = 5;
// Applies to the last wait alone, in which the moves are played; the earlier waits use the default
// limit.
constexpr int FINISH_LIMIT_MS = 45000;

// Holds for an empty list too, as std::all_of does, so the games must have been added before it is
// used in a wait.
template <typename Predicate>
bool All(const std::vector<std::unique_ptr<RandomGame>>& games, Predicate predicate) {
    return std::all_of(games.begin(), games.end(), [&](const auto& g) { return predicate(*g); });
}

TEST(GameLoadTest, TwoHundredGamesAtOnceAllFinishAsOurEngineSays) {
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    std::vector<std::unique_ptr<RandomGame>> games;
    for (int i = 0; i < GAMES; ++i) {
        games.push_back(std::make_unique<RandomGame>(server.Url(), i, MOVE_CAP, 0, MAX_DELAY_MS));
    }
    QElapsedTimer clock;
    clock.start();
    // Connecting, creating and joining are separate stages, and each one waits for all 200 games.
    // The joins therefore find their rooms in place, and the games run side by side instead of one
    // after another.
    for (auto& game : games) {
        ASSERT_TRUE(game->Connect());
    }
    ASSERT_TRUE(WaitUntil([&] { return All(games, [](auto& g) { return g.Connected(); }); }));
    for (auto& game : games) {
        ASSERT_TRUE(game->Create());
    }
    ASSERT_TRUE(WaitUntil([&] { return All(games, [](auto& g) { return g.Created(); }); }));
    for (auto& game : games) {
        ASSERT_TRUE(game->Join());
    }
    ASSERT_TRUE(
        WaitUntil([&] { return All(games, [](auto& g) { return g.Over(); }); }, FINISH_LIMIT_MS));
    std::cout << "[ load ] " << GAMES << " games played to the end in " << clock.elapsed()
              << " ms\n";

    int boardEndings = 0;
    for (const auto& game : games) {
        const OnlineSeat& white = game->White();
        const OnlineSeat& black = game->Black();
        const std::string room = game->Room().toStdString();
        // Checked first and fatally: once both seats hold the same moves, White's list can stand
        // for the game in the replay below.
        ASSERT_EQ(white.MoveTexts(), black.MoveTexts()) << room;
        EXPECT_EQ(white.game.result(), black.game.result()) << room;
        EXPECT_EQ(white.game.reason(), black.game.reason()) << room;
        // The message shows the first argument of the first refusal, from whichever seat has one.
        // QList::value gives a default for a missing index, so it stays within range.
        EXPECT_EQ(white.refused.count() + black.refused.count(), 0)
            << room << ": "
            << (white.refused.isEmpty() ? black.refused : white.refused)
                   .value(0)
                   .value(0)
                   .toString()
                   .toStdString();
        // Plays the moves again on our own engine, which gives a verdict independent of what the
        // server told the seats.
        const Replay replay = ReplayOnEngine(white.MoveTexts());
        ASSERT_TRUE(replay.allLegal) << room;
        // The replay must still be undecided here: an agreement is only right while the board has
        // not ended the game, and it comes at exactly 40 moves, both sides counted together.
        if (white.game.reason() == OnlineGame::Reason::AGREEMENT) {
            EXPECT_TRUE(replay.result.isEmpty()) << room << ": the board had ended it already";
            EXPECT_EQ(white.game.moves().size(), std::size_t(MOVE_CAP)) << room;
            EXPECT_EQ(white.game.result(), OnlineGame::Result::DRAW) << room;
            continue;
        }
        ++boardEndings;
        // A replay result other than "1-0" or "0-1" is taken as a draw, and a reason other than
        // the three named below as neither side being able to move.
        const auto expectedResult = replay.result == "1-0"   ? OnlineGame::Result::WHITE_WINS
                                    : replay.result == "0-1" ? OnlineGame::Result::BLACK_WINS
                                                             : OnlineGame::Result::DRAW;
        EXPECT_EQ(white.game.result(), expectedResult) << room;
        const auto expectedReason = replay.reason == "elimination" ? OnlineGame::Reason::ELIMINATION
                                    : replay.reason == "last_rank" ? OnlineGame::Reason::LAST_RANK
                                    : replay.reason == "no_moves"
                                        ? OnlineGame::Reason::NO_MOVES
                                        : OnlineGame::Reason::NEITHER_CAN_MOVE;
        EXPECT_EQ(white.game.reason(), expectedReason) << room;
    }
    std::cout << "[ load ] " << boardEndings << " ended on the board, " << GAMES - boardEndings
              << " by agreement at the move cap\n";
    // Both kinds of ending have to occur, or one of the two branches above would have checked
    // nothing. With 200 games, between 1 and 199 must end on the board.
    EXPECT_GT(boardEndings, 0);
    EXPECT_LT(boardEndings, GAMES) << "the cap and the agreement should come up too";
}

}  // namespace
}  // namespace quorvane::testing
