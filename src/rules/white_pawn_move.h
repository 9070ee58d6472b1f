/*
 * Supplies the constants and shifts that make the shared pawn algorithms play White. The base
 * class takes this class as its template argument, so the calls are bound at compile time. Mask
 * functions move whole pawn sets, the int functions single squares.
 */
#pragma once
// White's direction answers: ahead is toward rank 8 (square number - 8, mask << 8).

#include "rules/bit_board_utils.h"
#include "rules/pawn_move_algorithms.h"

namespace quorvane {

class WhitePawnMove final : public PawnMoveAlgorithms<WhitePawnMove> {
  public:
    static constexpr bool kIsBlack = false;
    static constexpr Bitboard InitialRank = BitBoardUtils::SecondRank;
    static constexpr Bitboard LastRank = BitBoardUtils::EighthRank;
    static constexpr Bitboard DoublePushRank = BitBoardUtils::FourthRank;

    [[nodiscard]] static constexpr Bitboard Single(Bitboard m) { return m << 8; }
    [[nodiscard]] static constexpr Bitboard Double(Bitboard m) { return m << 16; }
    // A shift does not stop at the board edge: h2 (55) would land on a2 (48), so edge files need
    // separate masking.
    [[nodiscard]] static constexpr Bitboard HDiagonal(Bitboard m) { return m << 7; }
    [[nodiscard]] static constexpr Bitboard ADiagonal(Bitboard m) { return m << 9; }
    // Leads from a target back to its origin: f3 (45) gives e2 (52).
    [[nodiscard]] static constexpr int HDiagonalBehind(int sq) { return sq + 7; }
    [[nodiscard]] static constexpr int ADiagonalBehind(int sq) { return sq + 9; }
    [[nodiscard]] static constexpr int Ahead(int sq) { return sq - 8; }
    [[nodiscard]] static constexpr int Behind(int sq) { return sq + 8; }
    [[nodiscard]] static constexpr int TwoAhead(int sq) { return sq - 16; }
    [[nodiscard]] static constexpr int TwoBehind(int sq) { return sq + 16; }
};

}  // namespace quorvane
