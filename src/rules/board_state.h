#pragma once
// A position: the two pawn sets, their counts, the en-passant record, the side to move and the
// Zobrist hash of the pawn placement. A plain value type.
//
// Set and Clear keep counts and hash in step with the sets (two XORs, no rehash). They never
// look at the other colour's set: keeping the sets disjoint is the caller's task. After gives
// the child position of a generated move by value, for make/undo by copy.

#include <cstdint>

#include "rules/bit_board_utils.h"
#include "rules/en_passant.h"
#include "rules/move.h"
#include "rules/zobrist_hash.h"

namespace quorvane {

class BoardState {
  public:
    Bitboard WhitePawns;
    Bitboard BlackPawns;
    int WhiteCount;
    int BlackCount;
    EnPassant EP;
    bool BlacksTurn;
    std::uint64_t Hash;

    // The start: pawns on ranks 2 and 7, White to move, en passant unavailable.
    BoardState();
    BoardState(Bitboard white, Bitboard black);
    BoardState(Bitboard white, Bitboard black, bool blacksTurn);
    BoardState(Bitboard white, Bitboard black, const EnPassant& ep, bool blacksTurn);

    // Puts a pawn of that colour on the square; does nothing if one is already there.
    void Set(int squareNum, bool isBlack) { Set(squareNum, isBlack, ZobristHash::Toggles()); }
    // Takes a pawn of that colour off the square; does nothing if none is there.
    void Clear(int squareNum, bool isBlack) { Clear(squareNum, isBlack, ZobristHash::Toggles()); }

    // The same with the run's keys passed in, for callers that change several squares at once.
    void Set(int squareNum, bool isBlack, const ZobristHash::ToggleTable& toggles) {
        const Bitboard mask = BitBoardUtils::GetMask(squareNum);
        Bitboard& pawns = isBlack ? BlackPawns : WhitePawns;
        if ((pawns & mask) != 0) {
            return;
        }
        Hash ^= toggles[isBlack ? 1 : 0][static_cast<unsigned>(squareNum) & 63U];
        pawns |= mask;
        ++(isBlack ? BlackCount : WhiteCount);
    }
    void Clear(int squareNum, bool isBlack, const ZobristHash::ToggleTable& toggles) {
        const Bitboard mask = BitBoardUtils::GetMask(squareNum);
        Bitboard& pawns = isBlack ? BlackPawns : WhitePawns;
        if ((pawns & mask) == 0) {
            return;
        }
        Hash ^= toggles[isBlack ? 1 : 0][static_cast<unsigned>(squareNum) & 63U];
        pawns &= ~mask;
        --(isBlack ? BlackCount : WhiteCount);
    }

    // The position after `move`, which must be generated for this position and its side to
    // move: its pawns are where the move expects them, so the squares are toggled without the
    // presence tests of Set and Clear, with counts and hash in step. The en-passant record
    // describes the move and the other side is to move. Any other move leaves the sets, counts
    // and hash inconsistent.
    [[nodiscard]] BoardState After(const Move& move) const {
        return After(move, ZobristHash::Toggles());
    }
    [[nodiscard]] BoardState After(const Move& move,
                                   const ZobristHash::ToggleTable& toggles) const {
        BoardState next = *this;
        next.Apply(move, toggles);
        return next;
    }
    // The same in place: this position becomes After(move).
    void Apply(const Move& move, const ZobristHash::ToggleTable& toggles) {
        const unsigned mover = move.IsBlack ? 1U : 0U;
        const auto from = static_cast<unsigned>(move.From) & 63U;
        const auto to = static_cast<unsigned>(move.To) & 63U;
        Bitboard& own = move.IsBlack ? BlackPawns : WhitePawns;
        own ^= BitBoardUtils::GetMask(move.From) | BitBoardUtils::GetMask(move.To);
        Hash ^= toggles[mover][from] ^ toggles[mover][to];
        if (move.Type != MoveType::QUIET) {
            const int square = move.GetCaptureSquare();
            Bitboard& other = move.IsBlack ? WhitePawns : BlackPawns;
            other ^= BitBoardUtils::GetMask(square);
            --(move.IsBlack ? WhiteCount : BlackCount);
            Hash ^= toggles[mover ^ 1U][static_cast<unsigned>(square) & 63U];
        }
        EP.OnMove(move);
        BlacksTurn = !move.IsBlack;
    }

    // Same pawns, counts and en-passant record; BlacksTurn and Hash are not compared.
    [[nodiscard]] bool Equals(const BoardState& other) const {
        return WhitePawns == other.WhitePawns && BlackPawns == other.BlackPawns &&
               WhiteCount == other.WhiteCount && BlackCount == other.BlackCount &&
               EP.Equals(other.EP);
    }
    [[nodiscard]] bool operator==(const BoardState& other) const { return Equals(other); }
};

}  // namespace quorvane
