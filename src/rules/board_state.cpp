/*
 * Shorter constructors delegate to the one taking both sets, the en-passant record and the turn,
 * which derives counts and hash itself.
 */
#include "rules/board_state.h"

namespace quorvane {

BoardState::BoardState()
    : BoardState(BitBoardUtils::WhitePawnInitPos(), BitBoardUtils::BlackPawnInitPos()) {}

BoardState::BoardState(Bitboard white, Bitboard black) : BoardState(white, black, false) {}

BoardState::BoardState(Bitboard white, Bitboard black, bool blacksTurn)
    : BoardState(white, black, EnPassant(), blacksTurn) {}

BoardState::BoardState(Bitboard white, Bitboard black, const EnPassant& ep, bool blacksTurn)
    : WhitePawns(white),
      BlackPawns(black),
      WhiteCount(BitBoardUtils::CountOnes(white)),
      BlackCount(BitBoardUtils::CountOnes(black)),
      EP(ep),
      BlacksTurn(blacksTurn),
      Hash(0) {
    // Runs in the body because it reads this object, whose other members are set by then.
    Hash = ZobristHash::Hash(*this);
}

}  // namespace quorvane
