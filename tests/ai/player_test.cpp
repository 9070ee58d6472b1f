/*
 * Checks what a seat at the board knows about itself, how it reports moves and results, and where
 * an AI seat gets its settings. News travels through one event, whose arguments carry either a
 * move or a final result. A profile supplies depth, table capacity and difficulty, and the AI seat
 * hands the same numbers on to its lookup table.
 */
#include "ai/player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ai/ai_player.h"
#include "ai/profile.h"
#include "ai/profile_hard.h"
#include "rules/engine.h"

namespace quorvane {
namespace {

using Num = Player::PlayerNum;
using Kind = Player::PlayerType;

TEST(PlayerTest, PlainSeatKnowsItsIdentityAndCannotPlayAlone) {
    Player user(Num::ONE, Kind::HUMAN, true);
    EXPECT_TRUE(user.IsPlayerOne());
    EXPECT_FALSE(user.IsAI());
    EXPECT_TRUE(user.IsBlack);
    EXPECT_EQ(user.Difficulty, Difficulty::DIFFICULTY_EASY);
    user.Play();  // does nothing
    // Written out by hand so that the message can be checked too. FAIL leaves the test without
    // throwing a logic_error, so the handler cannot swallow it.
    try {
        user.PlayAsync();
        FAIL() << "PlayAsync of a plain player must fail";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "not implemented");
    }
    EXPECT_FALSE(Player(Num::TWO, Kind::AI, false).IsPlayerOne());
}

TEST(PlayerTest, NotifyRaisesTheMoveOrTheResult) {
    Player seat(Num::TWO, Kind::AI, false);
    std::vector<MoveEventArgs> seen;
    (void)seat.OnMoveAvailable.Subscribe([&](Player& sender, const MoveEventArgs& e) {
        // Compared by address: the sender must be this very seat, not a copy.
        EXPECT_EQ(&sender, &seat);
        seen.push_back(e);
    });
    // Squares count from a8 = 0 along each rank, so 52 = 6 * 8 + 4 is e2 and 36 = 4 * 8 + 4 is e4.
    seat.NotifyMoveAvailable(Move(52, 36, false));
    seat.NotifyResult(Engine::RESULT_DRAWN);
    ASSERT_EQ(seen.size(), 2U);
    // A move is announced with the result still open; a result comes without a move.
    EXPECT_EQ(seen[0].result, Engine::RESULT_GAME_NOT_OVER);
    ASSERT_TRUE(seen[0].move.has_value());
    EXPECT_EQ(seen[0].move->ToString(), "W: e2-e4");
    EXPECT_EQ(seen[1].result, Engine::RESULT_DRAWN);
    EXPECT_FALSE(seen[1].move.has_value());
}

TEST(ProfileTest, InstanceSetsDepthTableSizeAndDifficulty) {
    struct Row {
        Difficulty asked;
        int depth;
        int capacity;
        Difficulty difficulty;
    };
    // The last row casts a plain number, 9, and expects the same settings as the hard level.
    const Row rows[] = {
        {Difficulty::DIFFICULTY_EASY, 2, 1000, Difficulty::DIFFICULTY_EASY},
        {Difficulty::DIFFICULTY_MEDIUM, 3, 5000, Difficulty::DIFFICULTY_MEDIUM},
        {Difficulty::DIFFICULTY_HARD, 5, 10000, Difficulty::DIFFICULTY_HARD},
        {static_cast<Difficulty>(9), 5, 10000, Difficulty::DIFFICULTY_HARD},
    };
    Engine engine;
    for (const Row& row : rows) {
        const auto profile = Profile::Instance(row.asked, engine);
        EXPECT_EQ(profile->Depth(), row.depth);
        EXPECT_EQ(profile->CacheCapacity(), row.capacity);
        EXPECT_EQ(profile->Difficulty_(), row.difficulty);
        // The evaluator reports medium at each level asked for, so it is depth and table capacity
        // that tell these rows apart.
        EXPECT_EQ(profile->GetEvaluator().Difficulty_(), Difficulty::DIFFICULTY_MEDIUM);
    }
    EXPECT_EQ(ToString(Difficulty::DIFFICULTY_HARD), "DIFFICULTY_HARD");
    EXPECT_EQ(ToString(Difficulty::DIFFICULTY_EASY), "DIFFICULTY_EASY");
}

TEST(AIPlayerTest, TakesItsSettingsFromTheProfileOrPlaysMedium) {
    Engine engine;
    // No profile is passed, so the medium row's numbers apply: depth 3 and capacity 5000.
    AIPlayer fallback(Num::TWO, Kind::AI, true, engine);
    EXPECT_EQ(fallback.Difficulty, Difficulty::DIFFICULTY_MEDIUM);
    EXPECT_EQ(fallback.maxDepth(), 3);
    EXPECT_EQ(fallback.lookup().capacity(), 5000);
    EXPECT_TRUE(fallback.IsAI());

    AIPlayer hard(Num::TWO, Kind::AI, false, engine, std::make_unique<ProfileHard>(engine));
    EXPECT_EQ(hard.Difficulty, Difficulty::DIFFICULTY_HARD);
    EXPECT_EQ(hard.maxDepth(), 5);
    EXPECT_EQ(hard.lookup().capacity(), 10000);
    EXPECT_EQ(hard.lookup().maxDepth(), 5);
}

}  // namespace
}  // namespace quorvane
