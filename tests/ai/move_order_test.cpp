#include "ai/move_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "ai/profile_custom.h"
#include "ai_test_support.h"
#include "rules/engine.h"
#include "rules/move_list.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using testing::PlayRandomly;
using testing::SetPosition;

std::vector<std::string> Labels(const std::vector<Move>& moves) {
    std::vector<std::string> labels;
    for (const Move& move : moves) {
        labels.push_back(move.ToString());
    }
    return labels;
}

TEST(MoveOrderTest, CapturesFirstThenTheFurthestPushEqualMovesInGenerationOrder) {
    Engine engine;
    // White: e5xd6 en passant, b4xc5, pushes to ranks 3, 4, 5 and 6.
    SetPosition(engine, "8/8/8/2pPp3/1P6/8/P6P/8 w -");
    std::vector<Move> moves = engine.GetAllMoves(false);
    OrderForSearch(moves);
    EXPECT_EQ(Labels(moves),
              (std::vector<std::string>{"W: b4xc5", "W: d5-d6", "W: b4-b5", "W: h2-h4", "W: a2-a4",
                                        "W: h2-h3", "W: a2-a3"}));
    // Black, whose ranks count downward; the en-passant capture is a capture like any other.
    SetPosition(engine, "8/p7/8/8/3pP3/8/8/8 b e3");
    moves = engine.GetAllMoves(true);
    OrderForSearch(moves);
    EXPECT_EQ(Labels(moves),
              (std::vector<std::string>{"B: d4xe3", "B: d4-d3", "B: a7-a5", "B: a7-a6"}));
}

std::vector<std::string> HandedOut(std::vector<Move> moves, bool ordered,
                                   const std::optional<Move>& killer) {
    SearchOrder order(moves, ordered, killer);
    std::vector<std::string> labels;
    for (std::size_t i = order.Next(); i != SearchOrder::kDone; i = order.Next()) {
        labels.push_back(moves[i].ToString());
    }
    EXPECT_EQ(order.Next(), SearchOrder::kDone) << "stays done";
    return labels;
}

// The sorted list with a quiet killer it holds moved to just behind the captures.
std::vector<std::string> SortedWithKiller(std::vector<Move> moves,
                                          const std::optional<Move>& killer) {
    OrderForSearch(moves);
    const auto isKiller = [&](const Move& move) {
        return killer && killer->Type == MoveType::QUIET && move.Type == MoveType::QUIET &&
               move == *killer;
    };
    const auto found = std::find_if(moves.begin(), moves.end(), isKiller);
    if (found != moves.end()) {
        const Move promoted = *found;
        moves.erase(found);
        const auto firstPush =
            std::find_if(moves.begin(), moves.end(), [](const Move& m) { return m.IsQuietMove(); });
        moves.insert(firstPush, promoted);
    }
    return Labels(moves);
}

// The search takes its moves from SearchOrder; it must hand them out exactly as the sort
// orders them with the killer behind the captures, and unordered in generation order. Lists of
// more than 64 moves take another path, the plain sort: the lists of several positions joined
// stand in for them.
TEST(MoveOrderTest, SearchOrderHandsOutTheSortedOrderWithTheKillerAfterCaptures) {
    std::mt19937_64 random(5);
    Engine engine;
    std::vector<Move> joined;
    bool sawLongList = false;
    int promoted = 0;
    for (int i = 0; i < 3000; ++i) {
        if (i % 4 == 0) {
            Bitboard white = random() & random();
            const Bitboard black = random() & random() & ~white;
            engine.SetBoard(BoardState(white, black, (random() & 1) != 0));
        } else {
            PlayRandomly(engine, static_cast<int>(random() % 40), random);
        }
        for (const bool black : {false, true}) {
            std::vector<Move> moves = engine.GetAllMoves(black);
            bool longList = false;
            if (i % 8 == 7) {
                joined.insert(joined.end(), moves.begin(), moves.end());
                if (joined.size() > 64 && joined.size() <= MoveList::kCapacity) {
                    moves = joined;
                    longList = sawLongList = true;
                }
                if (joined.size() > 64) {
                    joined.clear();
                }
            }
            // No killer, one from the list (quiet or a capture, which must not be promoted), or
            // one the list does not hold.
            std::optional<Move> killer;
            if (i % 3 != 0 && !moves.empty()) {
                killer = moves[random() % moves.size()];
            } else if (i % 6 == 3) {
                killer = Move(63, 55, false);
            }
            const std::vector<std::string> expected =
                longList ? SortedWithKiller(moves, std::nullopt) : SortedWithKiller(moves, killer);
            promoted += expected != SortedWithKiller(moves, std::nullopt) ? 1 : 0;
            ASSERT_EQ(HandedOut(moves, true, killer), expected)
                << FormatPosition(engine.GetBoardState());
            ASSERT_EQ(HandedOut(moves, false, killer), Labels(moves));
        }
    }
    EXPECT_TRUE(sawLongList);
    EXPECT_GT(promoted, 100) << "killers should often change the order";
}

// The positions of the proof below: seeded random play from the start, every stage of a game,
// the game going on. Fewer under the sanitizers, whose searches run many times slower.
std::vector<BoardState> ProofPositions(int count) {
    std::mt19937_64 random(11);
    Engine engine;
    std::vector<BoardState> positions;
    while (static_cast<int>(positions.size()) < count) {
        PlayRandomly(engine, static_cast<int>(random() % 40), random);
        if (engine.GameOver() == Engine::RESULT_GAME_NOT_OVER) {
            positions.push_back(engine.GetBoardState());
        }
    }
    return positions;
}

#if defined(__SANITIZE_THREAD__)
constexpr int kProofPositions = 8;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kProofPositions = 12;
#else
constexpr int kProofPositions = 300;
#endif

struct RootResult {
    int score;
    std::vector<std::string> tied;  // in root order, the order the seed draws from
    std::string chosen;
    std::uint64_t nodes;
};

RootResult SearchRoot(const BoardState& position, int depth, bool ordered) {
    Engine engine;
    engine.SetBoard(position);
    AIPlayer player(Player::PlayerNum::TWO, Player::PlayerType::AI, position.BlacksTurn, engine,
                    std::make_unique<ProfileCustom>(engine, depth, 10000), 1);
    player.SetOrderBelowRoot(ordered);
    const ScoredMove best = player.FindBestScored(engine.GetAllMoves(position.BlacksTurn));
    EXPECT_TRUE(best.move.has_value());
    const std::vector<std::string> tied = Labels(player.TiedRootMoves());
    EXPECT_NE(std::find(tied.begin(), tied.end(), best.move->ToString()), tied.end());
    return {best.score, tied, best.move->ToString(), player.Nodes()};
}

// Ordering below the root changes how much is searched, never what is found: the same root
// score, the same equally good root moves in the same order, and so the same pick by one seed.
TEST(MoveOrderTest, OrderedSearchFindsTheSameScoreAndTiesAsGenerationOrder) {
    std::uint64_t orderedNodes = 0;
    std::uint64_t plainNodes = 0;
    for (const BoardState& position : ProofPositions(kProofPositions)) {
        for (int depth = 1; depth <= 6; ++depth) {
            const RootResult plain = SearchRoot(position, depth, false);
            const RootResult ordered = SearchRoot(position, depth, true);
            ASSERT_EQ(ordered.score, plain.score) << FormatPosition(position) << " d" << depth;
            ASSERT_EQ(ordered.tied, plain.tied) << FormatPosition(position) << " d" << depth;
            ASSERT_EQ(ordered.chosen, plain.chosen) << FormatPosition(position) << " d" << depth;
            orderedNodes += ordered.nodes;
            plainNodes += plain.nodes;
        }
    }
    EXPECT_LT(orderedNodes, plainNodes) << "the ordering is meant to pay";
}

}  // namespace
}  // namespace quorvane
