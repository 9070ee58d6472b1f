#pragma once
// Pawn move generation on whole bitboards. One stateless object per colour, reached through
// Instance; the colour decides which of the two sets passed in is its own. Ahead is toward
// rank 8 for White, toward rank 1 for Black; the A-diagonal leads toward the a-file.
//
// Lists come in a fixed order that the search relies on: single pushes, double pushes,
// a-side captures (en passant included), h-side captures; inside each group by target square
// from 63 (h1) down to 0 (a8). Apart from the returned list nothing allocates, and
// MovesAvailable, CountAllMoves and the MoveList form allocate nothing at all. Thread-safe: the
// objects are immutable.
//
// The two concrete classes are final, so calls through them are not virtual; this interface is
// for callers that pick the colour at run time.

#include <vector>

#include "rules/bit_board_utils.h"
#include "rules/en_passant.h"
#include "rules/move.h"
#include "rules/move_list.h"

namespace quorvane {

class PawnMove {
  public:
    virtual ~PawnMove() = default;

    // The black object when isBlack, else the white one; both live for the whole run.
    [[nodiscard]] static const PawnMove& Instance(bool isBlack);

    [[nodiscard]] virtual bool IsBlack() const = 0;
    [[nodiscard]] virtual Bitboard GetSingleMoveBits(Bitboard mask) const = 0;
    [[nodiscard]] virtual Bitboard GetDoubleMoveBits(Bitboard mask) const = 0;
    [[nodiscard]] virtual Bitboard GetHDiagonalBits(Bitboard mask) const = 0;
    [[nodiscard]] virtual int GetHDiagonalBehind(int squareNum) const = 0;
    [[nodiscard]] virtual Bitboard GetADiagonalBits(Bitboard mask) const = 0;
    [[nodiscard]] virtual int GetADiagonalBehind(int squareNum) const = 0;
    [[nodiscard]] virtual bool IsOnInitialRank(Bitboard mask) const = 0;
    [[nodiscard]] virtual Bitboard GetLastRankBits() const = 0;
    [[nodiscard]] virtual int GetSquareAhead(int squareNum) const = 0;
    [[nodiscard]] virtual int GetSquareBehind(int squareNum) const = 0;
    [[nodiscard]] virtual int GetTwoSquaresAhead(int squareNum) const = 0;
    [[nodiscard]] virtual int GetTwoSquaresBehind(int squareNum) const = 0;
    [[nodiscard]] virtual Bitboard GetDoublePushRankBits() const = 0;
    [[nodiscard]] virtual int GetADiagonalSquare(int squareNum) const = 0;
    [[nodiscard]] virtual int GetHDiagonalSquare(int squareNum) const = 0;

    // The four steps of GetAllMoves; each appends its moves to `moves`.
    // Returns the single-push targets, which the double-push step builds on.
    virtual Bitboard SinglePushTargets(Bitboard myboard, Bitboard empty,
                                       std::vector<Move>& moves) const = 0;
    virtual void DoublePushTargets(Bitboard empty, Bitboard singlePush,
                                   std::vector<Move>& moves) const = 0;
    virtual void CaptureTargetsASide(Bitboard myboard, Bitboard other, const EnPassant& ep,
                                     std::vector<Move>& moves) const = 0;
    virtual void CaptureTargetsHSide(Bitboard myboard, Bitboard other, const EnPassant& ep,
                                     std::vector<Move>& moves) const = 0;

    // Every move of this colour. An available en-passant square counts as a target whichever
    // colour is asked; ask only for the side to move. The sets must be disjoint.
    [[nodiscard]] virtual std::vector<Move> GetAllMoves(Bitboard whitePieces, Bitboard blackPieces,
                                                        const EnPassant& ep) const = 0;
    // The same moves in the same order, appended to `moves`: for callers that reuse one list.
    virtual void AppendAllMoves(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                                std::vector<Move>& moves) const = 0;
    virtual void AppendAllMoves(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                                MoveList& moves) const = 0;
    // The length of that list, counted from the target sets without building a move.
    [[nodiscard]] virtual int CountAllMoves(Bitboard whitePieces, Bitboard blackPieces,
                                            const EnPassant& ep) const = 0;

    // The moves of the pawn on one square (at most four): single push, double push, a-side
    // and h-side captures, then en passant. A square without a pawn of this colour (or off
    // the board) gives an empty list and logs "No piece of this color on this square".
    [[nodiscard]] virtual std::vector<Move> GetMoves(int squareNum, Bitboard whitePieces,
                                                     Bitboard blackPieces,
                                                     const EnPassant& ep) const = 0;

    // Whether GetAllMoves would return anything; allocation-free.
    [[nodiscard]] virtual bool MovesAvailable(Bitboard whitePieces, Bitboard blackPieces,
                                              const EnPassant& ep) const = 0;

    // Every square strictly ahead of a pawn of the set, on its own and the neighbouring
    // files, short of the last rank.
    [[nodiscard]] virtual Bitboard GetFrontAndAttackSpans(Bitboard myboard) const = 0;

  protected:
    PawnMove() = default;
    static void LogNoPieceOnSquare();
    PawnMove(const PawnMove&) = default;
    PawnMove& operator=(const PawnMove&) = default;
};

}  // namespace quorvane
