#include "rules/move.h"

#include <stdexcept>

namespace quorvane {

static_assert(sizeof(Move) == 20, "Move is meant to stay small and cheap to copy");

std::string Move::MakeLabel() const {
    const LabelBuffer buffer = BuildLabel();
    return std::string(buffer.data(), buffer.size());
}

int Move::GetCaptureSquare() const {
    switch (Type) {
        case MoveType::CAPTURE:
            return To;
        case MoveType::ENPASSANT:
            // The captured pawn stands one square beyond the target, seen from the capturer.
            return IsBlack ? To - 8 : To + 8;
        case MoveType::QUIET:
            break;
    }
    throw std::logic_error("Type is not CAPTURE or ENPASSANT");
}

}  // namespace quorvane
