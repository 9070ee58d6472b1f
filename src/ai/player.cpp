/*
 * Packs a chosen move or a bare result code into MoveEventArgs and raises OnMoveAvailable with it,
 * building nothing when nobody has subscribed.
 */
#include "ai/player.h"

#include <stdexcept>

namespace quorvane {

void Player::NotifyMoveAvailable(const Move& move) {
    if (OnMoveAvailable.HasSubscribers()) {
        OnMoveAvailable.Raise(*this, MoveEventArgs{0, move});
    }
}

void Player::NotifyResult(int result) {
    if (OnMoveAvailable.HasSubscribers()) {
        OnMoveAvailable.Raise(*this, MoveEventArgs{result, std::nullopt});
    }
}

void Player::PlayAsync() {
    throw std::logic_error("not implemented");
}

}  // namespace quorvane
