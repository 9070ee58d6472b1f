/*
 * Converts a packed search move into the rules engine's Move and into coordinate text.
 */
#include "ai/expert/expert_move.h"

#include "rules/bit_board_utils.h"

namespace quorvane {

Move ExpertMove::ToMove(bool isBlack) const {
    // A double push also goes out as QUIET; only the two capture kinds are told apart.
    MoveType type = MoveType::QUIET;
    if (Kind() == ExpertMoveKind::CAPTURE) {
        type = MoveType::CAPTURE;
    } else if (Kind() == ExpertMoveKind::ENPASSANT) {
        type = MoveType::ENPASSANT;
    }
    return Move(From(), To(), isBlack, type);
}

std::string ExpertMove::ToUci() const {
    return BitBoardUtils::GetLabel(From()) + BitBoardUtils::GetLabel(To());
}

}  // namespace quorvane
