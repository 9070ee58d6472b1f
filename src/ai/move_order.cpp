#include "ai/move_order.h"

#include <cstddef>
#include <cstdint>

#include "rules/move_list.h"

namespace quorvane {

// An insertion sort on keys worked out once per move: lists are short (about a dozen moves), it
// is stable, and it allocates nothing (std::stable_sort may).
void OrderForSearch(std::span<Move> moves) {
    const std::size_t n = moves.size();
    if (n < 2 || n > MoveList::kCapacity) {
        return;  // nothing to order, or not a generated list
    }
    std::uint8_t keys[MoveList::kCapacity];  // written before read, up to n
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = static_cast<std::uint8_t>(SearchOrderKey(moves[i]));
    }
    for (std::size_t i = 1; i < n; ++i) {
        const Move move = moves[i];
        const std::uint8_t key = keys[i];
        std::size_t j = i;
        for (; j > 0 && keys[j - 1] < key; --j) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
        }
        moves[j] = move;
        keys[j] = key;
    }
}

}  // namespace quorvane
