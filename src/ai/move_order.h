#pragma once
// The order in which the search tries the moves of a node below the root: captures first, then
// the moves that bring a pawn nearest its last rank, equal moves in the generator's order (a
// stable order, so the result depends on the position alone). Alpha-beta cuts off sooner when
// the best reply comes early; in this game that is mostly a capture or the most advanced push.
// The root keeps the generator's order: which of equally good moves the seed picks depends on
// that order. Allocation-free.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/move.h"

namespace quorvane {

// Higher first: 9..16 for a capture (en passant included), 1..8 for a push, by the rank the
// pawn lands on counted from its own side. Always in 1..16, whatever the fields hold.
[[nodiscard]] constexpr int SearchOrderKey(const Move& move) {
    const int row = static_cast<int>((static_cast<unsigned>(move.To) >> 3) & 7U);  // 0: rank 8
    const int rankFromOwnSide = move.IsBlack ? row + 1 : 8 - row;
    return (move.Type == MoveType::QUIET ? 0 : 8) + rankFromOwnSide;
}

// Stable: moves with equal keys keep their order. A span longer than any generated list is
// left as it is.
void OrderForSearch(std::span<Move> moves);

// The indices of a node's moves in the order the search tries them, handed out one at a time
// without moving a move: a node cut off after its first reply pays for no sort. Ordered, that
// is OrderForSearch's order, except that the killer (a quiet move that cut off a sibling at
// the same depth), when the list holds it, comes right after the captures: a push that refuted
// one position often refutes its neighbours. Unordered, the indices come in generation order.
// The moves are read once, at construction. A list of more than 64 moves (no game position has
// one) is sorted in place by OrderForSearch and handed out front to back, killer or not.
class SearchOrder {
  public:
    SearchOrder(std::span<Move> moves, bool ordered, const std::optional<Move>& killer);

    // The next index, or kDone once every move has been handed out.
    [[nodiscard]] std::size_t Next() {
        if (sequential_) {
            return next_ < size_ ? next_++ : kDone;
        }
        while (pending_ == 0) {
            if (slots_ == 0) {
                return kDone;
            }
            const int slot = 31 - std::countl_zero(slots_);
            slots_ &= ~(1U << static_cast<unsigned>(slot));
            pending_ = bySlot_[static_cast<std::size_t>(slot)];
        }
        const auto index = static_cast<std::size_t>(std::countr_zero(pending_));
        pending_ &= pending_ - 1;
        return index;
    }

    static constexpr std::size_t kDone = static_cast<std::size_t>(-1);

  private:
    // Slot of a key (SearchOrderKey, 1..16), higher slots first: pushes 0..7, the killer 8,
    // captures 9..16.
    static constexpr unsigned kKillerSlot = 8;
    static constexpr std::size_t kSlots = 17;
    [[nodiscard]] static constexpr unsigned SlotOf(int key) {
        return static_cast<unsigned>(key > 8 ? key : key - 1);
    }

    // Bit i of bySlot_[s]: move i is in slot s; bit s of slots_: slot s holds a move not yet
    // handed out.
    std::array<std::uint64_t, kSlots> bySlot_;
    std::uint32_t slots_ = 0;
    std::uint64_t pending_ = 0;
    bool sequential_ = false;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

}  // namespace quorvane
