// The expert's copy-make rules against the rules engine: the same moves in the same order, the
// same verdicts, the same perft counts, along many random games.

#include "ai/expert/expert_position.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/engine.h"
#include "rules/perft.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

// Any result that is neither a win nor a draw counts as a game still going on.
ExpertOutcome FromResult(int result) {
    switch (result) {
        case Engine::RESULT_WHITE_WINS:
            return ExpertOutcome::WHITE_WINS;
        case Engine::RESULT_BLACK_WINS:
            return ExpertOutcome::BLACK_WINS;
        case Engine::RESULT_DRAWN:
            return ExpertOutcome::DRAWN;
        default:
            return ExpertOutcome::NOT_OVER;
    }
}

// Counts the move sequences of exactly this depth. The depth test comes first, so a game that ends
// on the last ply counts 1, while one that ends earlier adds 0. The order of the two tests matters
// for agreeing with the engine's count.
std::uint64_t ExpertPerft(const ExpertPosition& position, int depth) {
    if (depth == 0) {
        return 1;
    }
    if (position.Outcome() != ExpertOutcome::NOT_OVER) {
        return 0;
    }
    ExpertMoveList list;
    position.GenerateMoves(list);
    std::uint64_t nodes = 0;
    for (int i = 0; i < list.size; ++i) {
        nodes += ExpertPerft(position.After(list.moves[static_cast<std::size_t>(i)]), depth - 1);
    }
    return nodes;
}

TEST(ExpertPositionTest, PerftAgreesWithTheRulesEngine) {
    const char* positions[] = {
        "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -",
        "8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -",
        "8/p1p2p1p/1p2p3/3pP1p1/1P1P2P1/2P5/P4P1P/8 b -",
        "8/8/8/3pP3/8/8/8/8 w d6",  // en passant available
        "8/2p5/8/1P6/8/8/8/8 b -",  // c7-c5 allows b5xc6
    };
    for (const char* text : positions) {
        Engine engine;
        engine.SetBoard(ParsePosition(text));
        Perft perft(engine);
        EXPECT_EQ(ExpertPerft(ExpertPosition(ParsePosition(text)), 5), perft.Count(5)) << text;
    }
}

// Every position of many random games: same move list, same outcome, same key after make as
// from scratch.
TEST(ExpertPositionTest, MovesOutcomesAndKeysMatchAlongRandomGames) {
    std::mt19937_64 random(7);
    for (int game = 0; game < 300; ++game) {
        Engine engine;
        ExpertPosition position;
        // Both sides start from their default position and advance in lockstep, so a difference
        // shows at the first position where it arises.
        for (;;) {
            const bool black = engine.GetBoardState().BlacksTurn;
            const std::vector<Move> moves = engine.GetAllMoves(black);
            ExpertMoveList list;
            position.GenerateMoves(list);
            // Fatal on a mismatch, because the loop below and the later pick index the expert's
            // list by positions in the engine's list.
            ASSERT_EQ(list.size, static_cast<int>(moves.size()));
            for (std::size_t i = 0; i < moves.size(); ++i) {
                const Move converted = list.moves[i].ToMove(black);
                ASSERT_EQ(converted.Label(), moves[i].Label());
                ASSERT_EQ(converted.Type, moves[i].Type);
            }
            // The left key was carried along through After, the right one is built from the
            // engine's board, so an error in updating the key shows up here.
            ASSERT_EQ(position.Key(), ExpertPosition(engine.GetBoardState()).Key());
            ASSERT_EQ(position.Outcome(), FromResult(engine.GameOver()));
            // The empty test also protects the pick: with no moves, size() - 1 would wrap round to
            // a huge upper bound.
            if (moves.empty() || engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
                break;
            }
            const std::size_t pick =
                std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random);
            engine.MakeMove(moves[pick]);
            // One index serves both lists because they were just found equal in order.
            position = position.After(list.moves[pick]);
        }
    }
}

// The pawns are the same in all three positions; only the side to move or the en-passant square
// differs, so the keys can differ for no other reason.
TEST(ExpertPositionTest, SideToMoveAndEnPassantAreInTheKey) {
    const ExpertPosition white(ParsePosition("8/8/8/3pP3/8/8/8/8 w -"));
    const ExpertPosition black(ParsePosition("8/8/8/3pP3/8/8/8/8 b -"));
    const ExpertPosition withEp(ParsePosition("8/8/8/3pP3/8/8/8/8 w d6"));
    EXPECT_NE(white.Key(), black.Key());
    EXPECT_NE(white.Key(), withEp.Key());
}

TEST(ExpertPositionTest, RefusesPositionsNoGameReaches) {
    // Eight black pawns on the seventh rank and a ninth on a6, one more than a side starts with.
    const BoardState nine = ParsePosition("8/pppppppp/p7/8/8/8/PPPPPPPP/8 w -");
    EXPECT_THROW((void)ExpertPosition(nine), std::invalid_argument);
}

}  // namespace
}  // namespace quorvane
