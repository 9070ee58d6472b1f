#pragma once
// The expert search's position: the two pawn words, the en-passant square, the side to move and
// a 64-bit key over all three, changed by copy-make. The rules are the rules engine's own: the
// same direction definitions, the same move order and the same outcome test (an available
// en-passant square counts as a target for either colour when asking who can move).
//
// Keys come from a fixed table, so searches are reproducible from run to run.

#include <array>
#include <cstdint>

#include "ai/expert/expert_move.h"
#include "rules/bit_board_utils.h"
#include "rules/board_state.h"

namespace quorvane {

enum class ExpertOutcome : std::uint8_t { NOT_OVER, WHITE_WINS, BLACK_WINS, DRAWN };

// At most four moves per pawn and eight pawns per side.
inline constexpr int kMaxExpertMoves = 32;

struct ExpertMoveList {
    std::array<ExpertMove, kMaxExpertMoves> moves{};
    int size = 0;
};

class ExpertPosition {
  public:
    static constexpr int kNoSquare = -1;
    // The most pawns a side can have.
    static constexpr int kMaxPawns = 8;

    ExpertPosition() = default;
    // Throws std::invalid_argument when a side has more than kMaxPawns pawns or the sets overlap.
    explicit ExpertPosition(const BoardState& position);

    [[nodiscard]] Bitboard White() const { return white_; }
    [[nodiscard]] Bitboard Black() const { return black_; }
    [[nodiscard]] Bitboard Own() const { return blackToMove_ ? black_ : white_; }
    [[nodiscard]] Bitboard Other() const { return blackToMove_ ? white_ : black_; }
    [[nodiscard]] bool BlackToMove() const { return blackToMove_; }
    [[nodiscard]] int EnPassantSquare() const { return epSquare_; }
    [[nodiscard]] std::uint64_t Key() const { return key_; }

    // The position after a move generated for this one.
    [[nodiscard]] ExpertPosition After(ExpertMove move) const;

    // The rules engine's verdict on this position.
    [[nodiscard]] ExpertOutcome Outcome() const;

    // Every move of the side to move, in the rules engine's order.
    void GenerateMoves(ExpertMoveList& list) const;
    // Captures (en passant included) only.
    void GenerateCaptures(ExpertMoveList& list) const;

    [[nodiscard]] BoardState ToBoardState() const;

  private:
    [[nodiscard]] std::uint64_t ComputeKey() const;

    Bitboard white_ = BitBoardUtils::SecondRank;
    Bitboard black_ = BitBoardUtils::SeventhRank;
    int epSquare_ = kNoSquare;
    bool blackToMove_ = false;
    std::uint64_t key_ = ComputeKey();
};

}  // namespace quorvane
