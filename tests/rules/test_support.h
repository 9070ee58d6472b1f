#pragma once
// Shared helpers of the rules tests.

#include <ostream>
#include <string_view>

#include <gtest/gtest.h>

#include "rules/bit_board_utils.h"
#include "rules/board_state.h"
#include "rules/move.h"

namespace quorvane {

// Lets GoogleTest print moves by their label and type.
inline void PrintTo(const Move& move, std::ostream* os) {
    *os << move.Label() << " (type " << static_cast<int>(move.Type) << ")";
}

inline int Sq(std::string_view label) {
    return BitBoardUtils::GetSquareNumber(label);
}

inline Bitboard Squares(std::initializer_list<std::string_view> labels) {
    Bitboard mask = 0;
    for (const std::string_view label : labels) {
        mask |= BitBoardUtils::GetMask(Sq(label));
    }
    return mask;
}

// Every field, the hash and the side to move included (BoardState::Equals leaves those two out).
inline void ExpectSamePosition(const BoardState& actual, const BoardState& expected) {
    EXPECT_EQ(actual.WhitePawns, expected.WhitePawns);
    EXPECT_EQ(actual.BlackPawns, expected.BlackPawns);
    EXPECT_EQ(actual.WhiteCount, expected.WhiteCount);
    EXPECT_EQ(actual.BlackCount, expected.BlackCount);
    EXPECT_EQ(actual.Hash, expected.Hash);
    EXPECT_EQ(actual.EP, expected.EP);
    EXPECT_EQ(actual.BlacksTurn, expected.BlacksTurn);
}

}  // namespace quorvane
