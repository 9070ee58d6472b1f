// Random games played through the engine, checked at every step against the engine's own
// invariants and against the plain reference rules.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reference_rules.h"
#include "rules/engine.h"
#include "rules/position_text.h"
#include "rules/zobrist_hash.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

// The stored hash and counts must equal what the position gives when worked out afresh, and no
// square may hold both colours. A failed ASSERT only leaves this function, so callers wrap the
// call in ASSERT_NO_FATAL_FAILURE to stop as well.
void CheckInvariants(const BoardState& s) {
    ASSERT_EQ(s.Hash, ZobristHash::Hash(s));
    ASSERT_EQ(s.WhiteCount, U::CountOnes(s.WhitePawns));
    ASSERT_EQ(s.BlackCount, U::CountOnes(s.BlackPawns));
    ASSERT_EQ(s.WhitePawns & s.BlackPawns, 0U);
}

// The engine's move list (labels, types, order) and verdict against the reference.
void CheckAgainstReference(Engine& engine, const reference::RefPosition& ref) {
    const BoardState& s = engine.GetBoardState();
    ASSERT_TRUE(ref.Matches(s)) << FormatPosition(s);
    const std::vector<Move> moves = engine.GetAllMoves(s.BlacksTurn);
    const std::vector<reference::RefMove> expected = reference::Moves(ref);
    // Lengths first, since the loop indexes both lists. PlayOut also relies on the equal order,
    // taking the same move from each list by one index.
    ASSERT_EQ(moves.size(), expected.size()) << FormatPosition(s);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        ASSERT_EQ(moves[i].ToString(), reference::Label(expected[i], ref.blackToMove))
            << FormatPosition(s) << " move " << i;
        ASSERT_EQ(moves[i].Type == MoveType::ENPASSANT, expected[i].enPassant);
        ASSERT_EQ(moves[i].IsBlack, ref.blackToMove);
    }
    const reference::Verdict verdict = reference::Judge(ref);
    // Cleared so that a method left by an earlier call cannot show up here: the reference expects
    // NONE for a draw or an open game.
    engine.winMethod = Engine::WinMethod::NONE;
    ASSERT_EQ(engine.GameOver(), verdict.result) << FormatPosition(s);
    ASSERT_EQ(engine.winMethod, verdict.method) << FormatPosition(s);
}

// Plays one random game to its end, checking every position, then undoes it all.
void PlayOut(Engine& engine, std::mt19937& random) {
    const BoardState root = engine.GetBoardState();
    // One reference position per ply, the root first, so the last entry matches the engine's board
    // both on the way down and on the way back.
    std::vector<reference::RefPosition> line{reference::RefPosition::From(root)};
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(engine, line.back()));
    // Ends by itself, as every move takes a pawn at least one rank forward. An open game also
    // means the side to move has a move, so the modulo below never divides by zero.
    while (engine.GameOver() == Engine::RESULT_GAME_NOT_OVER) {
        const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
        const std::size_t pick = random() % moves.size();
        const std::vector<reference::RefMove> refMoves = reference::Moves(line.back());
        engine.MakeMove(moves[pick]);
        line.push_back(reference::Play(line.back(), refMoves[pick]));
        ASSERT_NO_FATAL_FAILURE(CheckInvariants(engine.GetBoardState()));
        ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(engine, line.back()));
    }
    // Each undo drops one entry. The move stack must hold only this game's moves, or the line
    // would run out before it.
    while (!engine.MoveStack().empty()) {
        engine.UndoMove();
        line.pop_back();
        ASSERT_NO_FATAL_FAILURE(CheckInvariants(engine.GetBoardState()));
        ASSERT_TRUE(line.back().Matches(engine.GetBoardState()));
    }
    const BoardState& s = engine.GetBoardState();
    ASSERT_TRUE(s.Equals(root));
    ASSERT_EQ(s.Hash, root.Hash);
    ASSERT_EQ(s.BlacksTurn, root.BlacksTurn);
}

// Pawns on ranks 2..7 only, disjoint, a random side to move.
BoardState RandomPosition(std::mt19937& random) {
    Bitboard white = 0;
    Bitboard black = 0;
    // 2 to 15 tries, White on the even ones and Black on the odd ones, so at most eight pawns a
    // side.
    const int pawns = 2 + static_cast<int>(random() % 14);
    for (int i = 0; i < pawns; ++i) {
        // Squares 8 to 55. One already taken is skipped, so there may be fewer pawns than tries;
        // Black may even get none, and then the game is over before the first move.
        const int sq = 8 + static_cast<int>(random() % 48);
        const Bitboard mask = U::GetMask(sq);
        if (((white | black) & mask) == 0) {
            (i % 2 == 0 ? white : black) |= mask;
        }
    }
    return BoardState(white, black, random() % 2 == 0);
}

TEST(PlayoutTest, RandomGamesFromTheStart) {
    // The seed is fixed and the standard defines mt19937's output, so a failing game comes up
    // again under the same number.
    std::mt19937 random(20240601);
    Engine engine;
    for (int game = 0; game < 1000; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        engine.NewGame();
        ASSERT_NO_FATAL_FAILURE(PlayOut(engine, random));
    }
}

TEST(PlayoutTest, RandomGamesFromRandomPositions) {
    std::mt19937 random(77);
    Engine engine;
    for (int game = 0; game < 2000; ++game) {
        const BoardState position = RandomPosition(random);
        SCOPED_TRACE(FormatPosition(position));
        engine.SetBoard(position);
        ASSERT_NO_FATAL_FAILURE(PlayOut(engine, random));
    }
}

}  // namespace
}  // namespace quorvane
