#include "ai/move_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/move_list.h"

namespace quorvane {
namespace {

constexpr std::size_t kKeys = 17;  // SearchOrderKey lies in 1..16

}  // namespace

// A counting sort: linear in the length of the list, stable, and free of allocation (a
// comparison sort of a list generated in the opposite order would move every entry many times).
void OrderForSearch(std::span<Move> moves) {
    const std::size_t n = moves.size();
    if (n < 2 || n > MoveList::kCapacity) {
        return;  // nothing to order, or not a generated list
    }
    std::array<std::uint8_t, MoveList::kCapacity> keys;  // written before read, up to n
    std::array<std::size_t, kKeys> next{};
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = static_cast<std::uint8_t>(SearchOrderKey(moves[i]));
        ++next[keys[i]];
    }
    // Higher keys first: each key starts after every higher key's moves.
    std::size_t start = 0;
    for (std::size_t k = kKeys; k-- > 0;) {
        const std::size_t count = next[k];
        next[k] = start;
        start += count;
    }
    MoveList sorted;
    sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        sorted[next[keys[i]]++] = moves[i];
    }
    std::copy(sorted.begin(), sorted.end(), moves.begin());
}

SearchOrder::SearchOrder(std::span<Move> moves, bool ordered, const std::optional<Move>& killer)
    : size_(moves.size()) {
    if (!ordered || size_ > 64) {
        if (ordered) {
            OrderForSearch(moves);
        }
        sequential_ = true;
        return;
    }
    // A capture never stands in for the killer: captures have their own place, first.
    const bool quietKiller = killer && killer->Type == MoveType::QUIET;
    const int killerFrom = quietKiller ? killer->From : -1;
    const int killerTo = quietKiller ? killer->To : -1;
    bySlot_.fill(0);  // cheaper than a branch per move on whether its slot was seen
    std::uint32_t slots = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const Move& move = moves[i];
        const bool isKiller =
            move.From == killerFrom && move.To == killerTo && move.Type == MoveType::QUIET;
        const unsigned slot = isKiller ? kKillerSlot : SlotOf(SearchOrderKey(move));
        bySlot_[slot] |= std::uint64_t{1} << i;
        slots |= 1U << slot;
    }
    slots_ = slots;
}

}  // namespace quorvane
