#pragma once
// The move-generation logic shared by both colours, written once over the direction answers of
// `Side` (WhitePawnMove or BlackPawnMove, which derive from this). Everything inside resolves at
// compile time: the hot loops make no virtual calls.
//
// `Side` provides: kIsBlack; Single, Double, ADiagonal, HDiagonal (set -> targets);
// Behind, TwoBehind, ADiagonalBehind, HDiagonalBehind (target -> origin); Ahead, TwoAhead;
// InitialRank, LastRank, DoublePushRank (masks).

#include <bit>
#include <vector>

#include "rules/bit_board_utils.h"
#include "rules/en_passant.h"
#include "rules/move.h"
#include "rules/move_list.h"
#include "rules/pawn_move.h"

namespace quorvane {

template <typename Side>
class PawnMoveAlgorithms : public PawnMove {
    using U = BitBoardUtils;

  public:
    [[nodiscard]] bool IsBlack() const override { return Side::kIsBlack; }
    [[nodiscard]] Bitboard GetSingleMoveBits(Bitboard m) const override { return Side::Single(m); }
    [[nodiscard]] Bitboard GetDoubleMoveBits(Bitboard m) const override { return Side::Double(m); }
    [[nodiscard]] Bitboard GetHDiagonalBits(Bitboard m) const override {
        return Side::HDiagonal(m);
    }
    [[nodiscard]] int GetHDiagonalBehind(int sq) const override {
        return Side::HDiagonalBehind(sq);
    }
    [[nodiscard]] Bitboard GetADiagonalBits(Bitboard m) const override {
        return Side::ADiagonal(m);
    }
    [[nodiscard]] int GetADiagonalBehind(int sq) const override {
        return Side::ADiagonalBehind(sq);
    }
    [[nodiscard]] bool IsOnInitialRank(Bitboard m) const override {
        return (m & Side::InitialRank) != 0;
    }
    [[nodiscard]] Bitboard GetLastRankBits() const override { return Side::LastRank; }
    [[nodiscard]] int GetSquareAhead(int sq) const override { return Side::Ahead(sq); }
    [[nodiscard]] int GetSquareBehind(int sq) const override { return Side::Behind(sq); }
    [[nodiscard]] int GetTwoSquaresAhead(int sq) const override { return Side::TwoAhead(sq); }
    [[nodiscard]] int GetTwoSquaresBehind(int sq) const override { return Side::TwoBehind(sq); }
    [[nodiscard]] Bitboard GetDoublePushRankBits() const override { return Side::DoublePushRank; }
    [[nodiscard]] int GetADiagonalSquare(int sq) const override { return Side::Ahead(sq) - 1; }
    [[nodiscard]] int GetHDiagonalSquare(int sq) const override { return Side::Ahead(sq) + 1; }

    Bitboard SinglePushTargets(Bitboard myboard, Bitboard empty,
                               std::vector<Move>& moves) const override {
        const Bitboard targets = SingleTargets(myboard, empty);
        AppendQuiet<Side::Behind>(targets, moves);
        return targets;
    }

    void DoublePushTargets(Bitboard empty, Bitboard singlePush,
                           std::vector<Move>& moves) const override {
        AppendQuiet<Side::TwoBehind>(DoubleTargets(empty, singlePush), moves);
    }

    void CaptureTargetsASide(Bitboard myboard, Bitboard other, const EnPassant& ep,
                             std::vector<Move>& moves) const override {
        AppendCaptures<Side::ADiagonalBehind>(ASideTargets(myboard, Victims(other, ep)), ep, moves);
    }

    void CaptureTargetsHSide(Bitboard myboard, Bitboard other, const EnPassant& ep,
                             std::vector<Move>& moves) const override {
        AppendCaptures<Side::HDiagonalBehind>(HSideTargets(myboard, Victims(other, ep)), ep, moves);
    }

    [[nodiscard]] std::vector<Move> GetAllMoves(Bitboard whitePieces, Bitboard blackPieces,
                                                const EnPassant& ep) const override {
        const Targets targets = AllTargets(whitePieces, blackPieces, ep);
        // One exact allocation: the list never grows while it is filled.
        std::vector<Move> moves;
        moves.reserve(static_cast<std::size_t>(CountMoves(targets)));
        const auto append = [&moves](const Move& move) { moves.push_back(move); };
        VisitAll(targets, ep, append);
        return moves;
    }

    void AppendAllMoves(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                        std::vector<Move>& moves) const override {
        AppendAll(whitePieces, blackPieces, ep, moves);
    }

    void AppendAllMoves(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                        MoveList& moves) const override {
        AppendAll(whitePieces, blackPieces, ep, moves);
    }

    [[nodiscard]] int CountAllMoves(Bitboard whitePieces, Bitboard blackPieces,
                                    const EnPassant& ep) const override {
        return CountAll(whitePieces, blackPieces, ep);
    }

    // AppendAllMoves and CountAllMoves without the virtual call, for callers that know the
    // colour. Both stand on the same target sets, so the count is the list's length.
    template <typename List>
    static void AppendAll(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                          List& moves) {
        ForEachMove(whitePieces, blackPieces, ep,
                    [&moves](const Move& move) { moves.push_back(move); });
    }

    // Calls visit(const Move&) for each move of the list, in the list's order, without building
    // the list: for perft, which only passes each move on.
    template <typename Visit>
    static void ForEachMove(Bitboard whitePieces, Bitboard blackPieces, const EnPassant& ep,
                            Visit&& visit) {
        VisitAll(AllTargets(whitePieces, blackPieces, ep), ep, visit);
    }

    [[nodiscard]] static int CountAll(Bitboard whitePieces, Bitboard blackPieces,
                                      const EnPassant& ep) {
        return CountMoves(AllTargets(whitePieces, blackPieces, ep));
    }

    [[nodiscard]] std::vector<Move> GetMoves(int squareNum, Bitboard whitePieces,
                                             Bitboard blackPieces,
                                             const EnPassant& ep) const override {
        std::vector<Move> moves;
        const Bitboard m = U::GetMask(squareNum);
        if (squareNum < 0 || squareNum > 63 || (Own(whitePieces, blackPieces) & m) == 0) {
            LogNoPieceOnSquare();
            return moves;
        }
        moves.reserve(4);
        AppendPushes(squareNum, m, whitePieces | blackPieces, moves);
        AppendPawnCaptures(squareNum, m, Opponent(whitePieces, blackPieces), moves);
        if (ep.Available()) {
            AppendPawnEnPassant(squareNum, m, ep, moves);
        }
        return moves;
    }

    [[nodiscard]] bool MovesAvailable(Bitboard whitePieces, Bitboard blackPieces,
                                      const EnPassant& ep) const override {
        return AnyMove(whitePieces, blackPieces, ep);
    }

    // MovesAvailable without the virtual call, for callers that know the colour.
    [[nodiscard]] static bool AnyMove(Bitboard whitePieces, Bitboard blackPieces,
                                      const EnPassant& ep) {
        const Bitboard my = Own(whitePieces, blackPieces);
        const Bitboard other = Opponent(whitePieces, blackPieces);
        // A double push needs the single-push square free too, so it needs no test of its own.
        if (SingleTargets(my, U::EmptySquares(my, other)) != 0) {
            return true;
        }
        const Bitboard victims = Victims(other, ep);
        return ASideTargets(my, victims) != 0 || HSideTargets(my, victims) != 0;
    }

    [[nodiscard]] Bitboard GetFrontAndAttackSpans(Bitboard myboard) const override {
        return FrontAndAttackSpans(myboard);
    }

    // GetFrontAndAttackSpans without the virtual call, for callers that know the colour.
    [[nodiscard]] static constexpr Bitboard FrontAndAttackSpans(Bitboard myboard) {
        constexpr Bitboard notLast = ~Side::LastRank;
        Bitboard spans = (Side::Single(myboard) & notLast) |
                         (Side::ADiagonal(myboard) & U::NotHFile & notLast) |
                         (Side::HDiagonal(myboard) & U::NotAFile & notLast);
        for (int i = 0; i < 5; ++i) {
            spans |= Side::Single(spans);
        }
        return spans & notLast;
    }

  protected:
    PawnMoveAlgorithms() = default;

  private:
    using SquareMap = int (*)(int);

    // The target squares of the four groups of a move list.
    struct Targets {
        Bitboard single;
        Bitboard doubled;
        Bitboard aSide;
        Bitboard hSide;
    };

    [[nodiscard]] static Targets AllTargets(Bitboard whitePieces, Bitboard blackPieces,
                                            const EnPassant& ep) {
        const Bitboard my = Own(whitePieces, blackPieces);
        const Bitboard other = Opponent(whitePieces, blackPieces);
        const Bitboard empty = U::EmptySquares(my, other);
        const Bitboard victims = Victims(other, ep);
        const Bitboard single = SingleTargets(my, empty);
        return {single, DoubleTargets(empty, single), ASideTargets(my, victims),
                HSideTargets(my, victims)};
    }

    // One move per target and group. Single and double push targets never share a square (a
    // double push needs the single-push square empty), so they are counted as one set; the two
    // capture diagonals may share a target and are counted apart.
    [[nodiscard]] static int CountMoves(const Targets& targets) {
#if defined(__POPCNT__) || defined(__aarch64__)
        return U::CountOnes(targets.single | targets.doubled) + U::CountOnes(targets.aSide) +
               U::CountOnes(targets.hSide);
#else
        // The bit-parallel count of three words at once: the per-nibble sums of three words
        // (at most 12) and then per byte (at most 24) still fit their fields.
        constexpr std::uint64_t m1 = 0x5555555555555555ULL;
        constexpr std::uint64_t m2 = 0x3333333333333333ULL;
        constexpr std::uint64_t m4 = 0x0F0F0F0F0F0F0F0FULL;
        const auto nibbles = [](std::uint64_t x) {
            x -= (x >> 1) & m1;
            return (x & m2) + ((x >> 2) & m2);
        };
        std::uint64_t sum = nibbles(targets.single | targets.doubled) + nibbles(targets.aSide) +
                            nibbles(targets.hSide);
        sum = (sum & m4) + ((sum >> 4) & m4);
        return static_cast<int>((sum * 0x0101010101010101ULL) >> 56);
#endif
    }

    // The groups in list order: single pushes, double pushes, a-side then h-side captures.
    template <typename Visit>
    static void VisitAll(const Targets& targets, const EnPassant& ep, Visit& visit) {
        VisitQuiet<Side::Behind>(targets.single, visit);
        VisitQuiet<Side::TwoBehind>(targets.doubled, visit);
        VisitCaptures<Side::ADiagonalBehind>(targets.aSide, ep, visit);
        VisitCaptures<Side::HDiagonalBehind>(targets.hSide, ep, visit);
    }

    [[nodiscard]] static constexpr Bitboard Own(Bitboard white, Bitboard black) {
        return Side::kIsBlack ? black : white;
    }
    [[nodiscard]] static constexpr Bitboard Opponent(Bitboard white, Bitboard black) {
        return Side::kIsBlack ? white : black;
    }
    [[nodiscard]] static constexpr Bitboard Victims(Bitboard other, const EnPassant& ep) {
        return ep.Available() ? other | ep.GetMask() : other;
    }
    [[nodiscard]] static constexpr Bitboard SingleTargets(Bitboard my, Bitboard empty) {
        return Side::Single(my) & empty;
    }
    [[nodiscard]] static constexpr Bitboard DoubleTargets(Bitboard empty, Bitboard single) {
        return Side::Single(single) & Side::DoublePushRank & empty;
    }
    // The file masks drop the bits that wrapped across the board's edge.
    [[nodiscard]] static constexpr Bitboard ASideTargets(Bitboard my, Bitboard victims) {
        return Side::ADiagonal(my) & victims & U::NotHFile;
    }
    [[nodiscard]] static constexpr Bitboard HSideTargets(Bitboard my, Bitboard victims) {
        return Side::HDiagonal(my) & victims & U::NotAFile;
    }

    // Visits targets from the least significant bit up: square 63 (h1) toward 0 (a8).
    template <SquareMap Origin, typename Visit>
    static void VisitQuiet(Bitboard targets, Visit& visit) {
        for (; targets != 0; targets &= targets - 1) {
            const int to = 63 - std::countr_zero(targets);
            visit(Move(Origin(to), to, Side::kIsBlack, MoveType::QUIET));
        }
    }

    template <SquareMap Origin, typename Visit>
    static void VisitCaptures(Bitboard targets, const EnPassant& ep, Visit& visit) {
        for (; targets != 0; targets &= targets - 1) {
            const int to = 63 - std::countr_zero(targets);
            const MoveType type = ep.Available(to) ? MoveType::ENPASSANT : MoveType::CAPTURE;
            visit(Move(Origin(to), to, Side::kIsBlack, type));
        }
    }

    template <SquareMap Origin>
    static void AppendQuiet(Bitboard targets, std::vector<Move>& moves) {
        const auto append = [&moves](const Move& move) { moves.push_back(move); };
        VisitQuiet<Origin>(targets, append);
    }

    template <SquareMap Origin>
    static void AppendCaptures(Bitboard targets, const EnPassant& ep, std::vector<Move>& moves) {
        const auto append = [&moves](const Move& move) { moves.push_back(move); };
        VisitCaptures<Origin>(targets, ep, append);
    }

    // The double push is considered only when the single push is possible.
    static void AppendPushes(int sq, Bitboard m, Bitboard occupied, std::vector<Move>& moves) {
        if ((Side::Single(m) & occupied) != 0) {
            return;
        }
        moves.emplace_back(sq, Side::Ahead(sq), Side::kIsBlack, MoveType::QUIET);
        if ((m & Side::InitialRank) != 0 && (Side::Double(m) & occupied) == 0) {
            moves.emplace_back(sq, Side::TwoAhead(sq), Side::kIsBlack, MoveType::QUIET);
        }
    }

    static void AppendPawnCaptures(int sq, Bitboard m, Bitboard other, std::vector<Move>& moves) {
        if (!U::IsOnAFile(m) && (Side::ADiagonal(m) & other) != 0) {
            moves.emplace_back(sq, Side::Ahead(sq) - 1, Side::kIsBlack, MoveType::CAPTURE);
        }
        if (!U::IsOnHFile(m) && (Side::HDiagonal(m) & other) != 0) {
            moves.emplace_back(sq, Side::Ahead(sq) + 1, Side::kIsBlack, MoveType::CAPTURE);
        }
    }

    static void AppendPawnEnPassant(int sq, Bitboard m, const EnPassant& ep,
                                    std::vector<Move>& moves) {
        const int target = ep.GetSquare();
        const Bitboard targetMask = ep.GetMask();
        if (!U::IsOnAFile(m) && (Side::ADiagonal(m) & targetMask) != 0) {
            moves.emplace_back(sq, target, Side::kIsBlack, MoveType::ENPASSANT);
        }
        if (!U::IsOnHFile(m) && (Side::HDiagonal(m) & targetMask) != 0) {
            moves.emplace_back(sq, target, Side::kIsBlack, MoveType::ENPASSANT);
        }
    }
};

}  // namespace quorvane
