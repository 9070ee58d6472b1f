#pragma once
// The en-passant record of a position: the square the last move's double push passed over,
// and whether a capture onto it is possible now. It does not say which colour pushed.
// When it becomes unavailable the square and mask keep their last values.

#include <stdexcept>

#include "rules/bit_board_utils.h"
#include "rules/move.h"

namespace quorvane {

class EnPassant {
  public:
    constexpr EnPassant() = default;
    // Available on that square.
    constexpr explicit EnPassant(int square)
        : mask_(BitBoardUtils::GetMask(square)), square_(square), available_(true) {}

    [[nodiscard]] constexpr bool Available() const { return available_; }
    [[nodiscard]] constexpr bool Available(int targetSquareNum) const {
        return available_ && targetSquareNum == square_;
    }

    constexpr void Clear() { available_ = false; }

    // Throws std::logic_error while unavailable.
    [[nodiscard]] int GetSquare() const {
        if (!available_) {
            throw std::logic_error("En pass unavailable. Check Available first.");
        }
        return square_;
    }

    // The mask of the last recorded square, whether or not it is available.
    [[nodiscard]] constexpr Bitboard GetMask() const { return mask_; }

    // Describes the move just made: available on the passed-over square after a double push,
    // unavailable after anything else.
    constexpr void OnMove(const Move& move) {
        if (BitBoardUtils::IsDoubleMove(move.From, move.To)) {
            available_ = true;
            square_ = move.IsBlack ? move.From + 8 : move.From - 8;
            mask_ = BitBoardUtils::GetMask(square_);
        } else {
            available_ = false;
        }
    }

    // Both unavailable (whatever their stale squares), or both available on the same square.
    [[nodiscard]] constexpr bool Equals(const EnPassant& other) const {
        if (available_ != other.available_) {
            return false;
        }
        return !available_ || square_ == other.square_;
    }
    [[nodiscard]] constexpr bool operator==(const EnPassant& other) const { return Equals(other); }

  private:
    Bitboard mask_ = 0;
    int square_ = 0;
    bool available_ = false;
};

}  // namespace quorvane
