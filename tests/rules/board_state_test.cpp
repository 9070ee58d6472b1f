#include "rules/board_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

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
    s.Set(Sq("e4"), false);
    EXPECT_EQ(s.WhiteCount, 9);
    EXPECT_EQ(s.Hash, afterSet);
    s.Clear(Sq("e4"), false);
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
    std::mt19937 random(7);
    BoardState s(0, 0);
    for (int step = 0; step < 2000; ++step) {
        const int sq = static_cast<int>(random() % 64);
        const bool black = random() % 2 == 0;
        const Bitboard other = black ? s.WhitePawns : s.BlackPawns;
        if ((other & U::GetMask(sq)) != 0) {
            continue;  // keep the sets disjoint
        }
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

TEST(BoardStateTest, EqualityIgnoresSideToMoveAndComparesEnPassant) {
    const BoardState white(U::SecondRank, U::SeventhRank, false);
    const BoardState black(U::SecondRank, U::SeventhRank, true);
    EXPECT_EQ(white.Hash, black.Hash);
    EXPECT_TRUE(white.Equals(black));
    const BoardState ep(U::SecondRank, U::SeventhRank, EnPassant(Sq("e3")), true);
    EXPECT_EQ(ep.Hash, white.Hash) << "en passant is not hashed";
    EXPECT_FALSE(ep.Equals(white));
    EXPECT_FALSE(BoardState(U::SecondRank, 0).Equals(white));
}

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
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(first, ZobristHash::InitKeys());
}

TEST(ZobristHashTest, FullHashXorsOneKeyPerSquare) {
    const auto& keys = ZobristHash::Keys();
    const BoardState s(Squares({"a2"}), Squares({"h8"}));
    std::uint64_t expected = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int kind = sq == Sq("a2") ? 1 : (sq == Sq("h8") ? 2 : 0);
        expected ^= keys[static_cast<std::size_t>(sq)][static_cast<std::size_t>(kind)];
    }
    EXPECT_EQ(ZobristHash::Hash(s), expected);
    const std::uint64_t toggled = ZobristHash::Hash(expected, false, Sq("b2"), false);
    EXPECT_EQ(toggled, expected ^ keys[static_cast<std::size_t>(Sq("b2"))][0] ^
                           keys[static_cast<std::size_t>(Sq("b2"))][1]);
    EXPECT_EQ(ZobristHash::Hash(expected, false, Sq("b2"), true), toggled);
}

}  // namespace
}  // namespace quorvane
