#pragma once
// A move of the expert search packed in 16 bits: from (6), to (6), kind (2). The value 0 (a8 to
// a8) is never a legal move and stands for "no move".

#include <cstdint>
#include <string>

#include "rules/move.h"

namespace quorvane {

enum class ExpertMoveKind : std::uint8_t { QUIET = 0, DOUBLE_PUSH = 1, CAPTURE = 2, ENPASSANT = 3 };

class ExpertMove {
  public:
    constexpr ExpertMove() = default;
    constexpr ExpertMove(int from, int to, ExpertMoveKind kind)
        : bits_(static_cast<std::uint16_t>(from | (to << 6) | (static_cast<int>(kind) << 12))) {}

    [[nodiscard]] static constexpr ExpertMove FromBits(std::uint16_t bits) {
        ExpertMove move;
        move.bits_ = bits;
        return move;
    }

    [[nodiscard]] constexpr int From() const { return bits_ & 63; }
    [[nodiscard]] constexpr int To() const { return (bits_ >> 6) & 63; }
    [[nodiscard]] constexpr ExpertMoveKind Kind() const {
        return static_cast<ExpertMoveKind>(bits_ >> 12);
    }
    [[nodiscard]] constexpr bool IsCapture() const {
        return Kind() == ExpertMoveKind::CAPTURE || Kind() == ExpertMoveKind::ENPASSANT;
    }
    [[nodiscard]] constexpr std::uint16_t Bits() const { return bits_; }
    [[nodiscard]] constexpr bool IsNone() const { return bits_ == 0; }
    [[nodiscard]] constexpr bool operator==(const ExpertMove&) const = default;

    // The rules engine's move for the pawn of colour `isBlack`.
    [[nodiscard]] Move ToMove(bool isBlack) const;
    // Long algebraic notation as chess interfaces write it: "e2e4".
    [[nodiscard]] std::string ToUci() const;

  private:
    std::uint16_t bits_ = 0;
};

}  // namespace quorvane
