#pragma once
// Shared helpers of the rules tests.

#include <ostream>
#include <string_view>

#include "rules/bit_board_utils.h"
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

}  // namespace quorvane
