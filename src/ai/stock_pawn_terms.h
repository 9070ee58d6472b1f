#pragma once
// The pawn-structure part of the stock evaluators' score (passed pawns, advancement by rank,
// stacked pawns) computed on whole bitboards, both colours at once. The weights are the stock
// ones defined here, which Evaluator's virtual defaults also return; an evaluator that changes
// any of them is scored by the evaluator's general path instead. Pure and allocation-free.

#include "rules/bit_board_utils.h"

namespace quorvane {

// rank 1..8 counted from White's side.
[[nodiscard]] constexpr int StockRankWeight(int rank, bool forBlack) {
    return forBlack ? 7 - rank : rank - 2;
}

// file 0..7 = a..h; pawns stacked on an edge file cost double.
[[nodiscard]] constexpr int StockStackedPenalty(int file) {
    return file == 0 || file == 7 ? 4 : 2;
}

// From White's point of view, for any two disjoint pawn sets: passedWeight per passed pawn;
// when favorMovingAhead, the rank weight of every pawn on ranks 2..7 and again of every passed
// one; minus, for every file holding two or more pawns of a colour, its penalty per such pawn.
[[nodiscard]] int StockPawnTerms(Bitboard white, Bitboard black, int passedWeight,
                                 bool favorMovingAhead);

}  // namespace quorvane
