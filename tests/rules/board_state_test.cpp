/*
 * Checks that a BoardState keeps its pawn sets, counts and hash in step however it is produced: by
 * a constructor, by Set and Clear, or by After for a whole move. The yardstick for the running
 * hash is ZobristHash::Hash on the full state, which starts again from the pawns. The hash covers
 * pawns only, while Equals also compares the en-passant record and neither looks at the side to
 * move. The last tests cover the key table on which both ways of hashing depend.
 */
#include "rules/board_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "rules/pawn_move.h"
#include "rules/position_text.h"
#include "rules/zobrist_hash.h"
#include "test_support.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

TEST(BoardStateTest, DefaultIsTheStart) {
    const BoardState start;
    EXPECT_EQ(start.WhitePawns, U::SecondRank);
    EXPECT_EQ(start.BlackPawns, U::SeventhRank);
    EXPECT_EQ(start.WhiteCount, 8);
    EXPECT_EQ(start.BlackCount, 8);
    EXPECT_FALSE(start.BlacksTurn);
    EXPECT_FALSE(start.EP.Available());
    EXPECT_EQ(start.Hash, ZobristHash::Hash(start));
}

TEST(BoardStateTest, ConstructorsCountAndHash) {
    const BoardState two(Squares({"a2", "b3"}), Squares({"h7"}));
    EXPECT_EQ(two.WhiteCount, 2);
    EXPECT_EQ(two.BlackCount, 1);
    EXPECT_FALSE(two.BlacksTurn);
    const BoardState black(Squares({"a2"}), Squares({"h7"}), true);
    EXPECT_TRUE(black.BlacksTurn);
    // The en-passant square goes before the side to move in this constructor.
    const BoardState withEp(Squares({"e4"}), Squares({"d4"}), EnPassant(Sq("e3")), true);
    EXPECT_EQ(withEp.EP, EnPassant(Sq("e3")));
    EXPECT_EQ(withEp.Hash, ZobristHash::Hash(withEp));
    EXPECT_NE(two.Hash, black.Hash) << "different pawns, different hash";
}

TEST(BoardStateTest, SetAndClearAreIdempotentAndReversible) {
    BoardState s;
    const BoardState before = s;
    s.Set(Sq("e4"), false);
    EXPECT_EQ(s.WhiteCount, 9);
    const std::uint64_t afterSet = s.Hash;
    // A second Set has to change nothing. Applying the XOR again would take the pawn back out of
    // the hash, and the count would rise to 10.
    s.Set(Sq("e4"), false);
    EXPECT_EQ(s.WhiteCount, 9);
    EXPECT_EQ(s.Hash, afterSet);
    s.Clear(Sq("e4"), false);
    // XOR undoes itself, so removing the pawn brings back the exact earlier hash.
    EXPECT_EQ(s.Hash, before.Hash);
    EXPECT_EQ(s.WhiteCount, 8);
    s.Clear(Sq("e4"), false);
    s.Clear(Sq("e7"), false);  // a black pawn: not White's to clear
    EXPECT_EQ(s.Hash, before.Hash);
    EXPECT_EQ(s.WhiteCount, 8);
    EXPECT_EQ(s.BlackCount, 8);
    EXPECT_TRUE(s.Equals(before));
}

TEST(BoardStateTest, IncrementalHashMatchesFullHashAfterRandomEdits) {
    // A fixed seed repeats the same edits on each run, so a failing step number can be found
    // again.
    std::mt19937 random(7);
    BoardState s(0, 0);
    for (int step = 0; step < 2000; ++step) {
        const int sq = static_cast<int>(random() % 64);
        const bool black = random() % 2 == 0;
        // The full hash takes one key per square, so a square held by both colours would have no
        // single right key.
        const Bitboard other = black ? s.WhitePawns : s.BlackPawns;
        if ((other & U::GetMask(sq)) != 0) {
            continue;  // keep the sets disjoint
        }
        // Many of these edits set a pawn that is already there or clear an empty square, which
        // also tests that such edits leave the hash and counts alone.
        if (random() % 2 == 0) {
            s.Set(sq, black);
        } else {
            s.Clear(sq, black);
        }
        ASSERT_EQ(s.Hash, ZobristHash::Hash(s)) << "step " << step;
        ASSERT_EQ(s.WhiteCount, U::CountOnes(s.WhitePawns));
        ASSERT_EQ(s.BlackCount, U::CountOnes(s.BlackPawns));
    }
}

// The position after a move, built the slow way: Set and Clear with their presence tests, and
// the en-passant record and side to move as the move leaves them.
BoardState StepByStep(const BoardState& before, const Move& move) {
    BoardState s = before;
    s.EP.OnMove(move);
    if (move.Type != MoveType::QUIET) {
        // In an en-passant capture the captured pawn does not stand on the square moved to, so its
        // square is asked for and not taken from move.To.
        s.Clear(move.GetCaptureSquare(), move.CapturedColorIsBlack());
    }
    s.Clear(move.From, move.IsBlack);
    s.Set(move.To, move.IsBlack);
    // Set from the colour that moved, not by flipping the old value.
    s.BlacksTurn = !move.IsBlack;
    return s;
}

// Between them the positions hold every kind of move of both colours: single and double
// pushes, captures off both edges, en passant toward either file, a capture that eliminates
// and pushes onto the last rank.
TEST(BoardStateTest, AfterAGeneratedMoveMatchesItsSetAndClearSteps) {
    // Each text lists the ranks from the eighth down, then the side to move and the en-passant
    // square. In the second, White's pawn on d4 has passed over d3, and the black pawns on c4 and
    // e4 can take it from either side.
    const char* const positions[] = {
        "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -",
        "8/pp3ppp/8/8/2pPp3/8/PP3PPP/8 b d3",
        "8/pp4pp/8/2pPp3/8/8/PP4PP/8 w c6",
        "8/ppp2ppp/8/3pP3/8/8/PPP2PPP/8 w d6",
        "8/p6p/1P4P1/8/8/1p4p1/P6P/8 b -",
        "8/2P4p/8/1p6/6P1/8/P4p2/8 w -",
        "8/8/8/8/8/1p6/P7/8 w -",
        "8/8/8/3p4/4P3/8/8/8 b -",
    };
    // These two totals guard against an empty success: if the generator yielded no captures, the
    // loop would still pass.
    int enPassant = 0;
    int captures = 0;
    for (const char* text : positions) {
        const BoardState before = ParsePosition(text);
        for (const Move& move : PawnMove::Instance(before.BlacksTurn)
                                    .GetAllMoves(before.WhitePawns, before.BlackPawns, before.EP)) {
            SCOPED_TRACE(std::string(text) + " " + move.ToString());
            const BoardState expected = StepByStep(before, move);
            // The result is a new state; the position before the move stays unchanged for the
            // other moves of the loop.
            const BoardState after = before.After(move);
            ExpectSamePosition(after, expected);
            EXPECT_EQ(after.Hash, ZobristHash::Hash(after));
            enPassant += move.Type == MoveType::ENPASSANT ? 1 : 0;
            captures += move.Type == MoveType::CAPTURE ? 1 : 0;
        }
    }
    EXPECT_GT(enPassant, 0);
    EXPECT_GT(captures, 0);
}

TEST(BoardStateTest, EqualityIgnoresSideToMoveAndComparesEnPassant) {
    const BoardState white(U::SecondRank, U::SeventhRank, false);
    const BoardState black(U::SecondRank, U::SeventhRank, true);
    EXPECT_EQ(white.Hash, black.Hash);
    // Code that must tell whose turn it is has to compare BlacksTurn itself.
    EXPECT_TRUE(white.Equals(black));
    const BoardState ep(U::SecondRank, U::SeventhRank, EnPassant(Sq("e3")), true);
    // Two states can share a hash and still be unequal, so a matching hash alone does not prove
    // the same position.
    EXPECT_EQ(ep.Hash, white.Hash) << "en passant is not hashed";
    EXPECT_FALSE(ep.Equals(white));
    EXPECT_FALSE(BoardState(U::SecondRank, 0).Equals(white));
}

// Keys must differ, because two equal keys on one square would cancel under XOR and hide the
// change from one to the other. The set drops duplicates, so its size reveals them.
TEST(ZobristHashTest, KeysAreBelowTwoToThe63AndDistinct) {
    std::set<std::uint64_t> seen;
    for (const auto& square : ZobristHash::Keys()) {
        for (const std::uint64_t key : square) {
            EXPECT_LT(key, std::uint64_t{1} << 63);
            seen.insert(key);
        }
    }
    EXPECT_EQ(seen.size(), 64U * ZobristHash::PieceCount);
}

TEST(ZobristHashTest, SeedsDecideTheKeys) {
    EXPECT_EQ(ZobristHash::InitKeys(1), ZobristHash::InitKeys(1));
    EXPECT_NE(ZobristHash::InitKeys(1), ZobristHash::InitKeys(2));
    // Clock-seeded tables drawn at different moments (as two runs are) differ.
    const ZobristHash::KeyTable first = ZobristHash::InitKeys();
    // Without the wait, both calls could read the same clock value and draw the same table.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(first, ZobristHash::InitKeys());
}

TEST(ZobristHashTest, FullHashXorsOneKeyPerSquare) {
    const auto& keys = ZobristHash::Keys();
    const BoardState s(Squares({"a2"}), Squares({"h8"}));
    std::uint64_t expected = 0;
    for (int sq = 0; sq < 64; ++sq) {
        // Kind 0 is an empty square, 1 a white pawn and 2 a black one. Empty squares add a key as
        // well, so the hash of an empty board is a XOR of 64 keys and not simply zero.
        const int kind = sq == Sq("a2") ? 1 : (sq == Sq("h8") ? 2 : 0);
        expected ^= keys[static_cast<std::size_t>(sq)][static_cast<std::size_t>(kind)];
    }
    EXPECT_EQ(ZobristHash::Hash(s), expected);
    // Putting a white pawn on the empty b2 takes out the key for empty and brings in the one for
    // White.
    const std::uint64_t toggled = ZobristHash::Hash(expected, false, Sq("b2"), false);
    EXPECT_EQ(toggled, expected ^ keys[static_cast<std::size_t>(Sq("b2"))][0] ^
                           keys[static_cast<std::size_t>(Sq("b2"))][1]);
    // Removal swaps the same two keys, and XOR does not care about direction, so the last argument
    // makes no difference to the result.
    EXPECT_EQ(ZobristHash::Hash(expected, false, Sq("b2"), true), toggled);
}

}  // namespace
}  // namespace quorvane
