#include "rules/pawn_move.h"

#include "platform/log.h"
#include "rules/black_pawn_move.h"
#include "rules/white_pawn_move.h"

namespace quorvane {
namespace {

// Stateless and constant-initialised: ready before any thread asks.
constinit const WhitePawnMove kWhite{};
constinit const BlackPawnMove kBlack{};

}  // namespace

const PawnMove& PawnMove::Instance(bool isBlack) {
    if (isBlack) {
        return kBlack;
    }
    return kWhite;
}

void PawnMove::LogNoPieceOnSquare() {
    log::Info("No piece of this color on this square");
}

}  // namespace quorvane
