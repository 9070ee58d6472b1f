#include "ai/move_order.h"

#include <cstddef>

namespace quorvane {

// An insertion sort: lists are short (about a dozen moves), it is stable, it allocates nothing
// (std::stable_sort may), and a list already in order costs one comparison per move.
void OrderForSearch(std::span<Move> moves) {
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const Move move = moves[i];
        const int key = SearchOrderKey(move);
        std::size_t j = i;
        for (; j > 0 && SearchOrderKey(moves[j - 1]) < key; --j) {
            moves[j] = moves[j - 1];
        }
        moves[j] = move;
    }
}

}  // namespace quorvane
