#pragma once
// Counting move sequences through the engine's own operations, the standard check on move
// generation. A position in which the game is over is not expanded: reached before the last
// ply it contributes 0. Leaves the engine's position and stack as it found them; winMethod
// holds the verdict on the root position.
//
// Walks the tree by value: each child is the root's BoardState::After of a generated move, so
// there is no stack to push and nothing to undo, and no move list is built below the root
// (the moves are visited as the generator finds them). The last ply is counted from the
// generator's target sets instead of being made. Allocation-free apart from the report's list
// of root moves. No pawn-change events are raised below the root.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/engine.h"
#include "rules/game_outcome.h"
#include "rules/move.h"

namespace quorvane {

// What GameOver says of a position; the colour is the winner's.
enum class PerftOutcome : std::uint8_t {
    WHITE_ELIMINATION,
    WHITE_LAST_RANK,
    WHITE_NO_MOVES,
    BLACK_ELIMINATION,
    BLACK_LAST_RANK,
    BLACK_NO_MOVES,
    DRAWN,
    NOT_OVER,
};
inline constexpr std::size_t kPerftOutcomeCount = 8;
using PerftOutcomes = std::array<std::uint64_t, kPerftOutcomeCount>;

// "white-elimination", ..., "drawn", "not-over".
[[nodiscard]] std::string_view ToString(PerftOutcome outcome);

// The tally row of an outcome; a win that carries no method counts as NO_MOVES.
[[nodiscard]] PerftOutcome ClassifyOutcome(const GameOutcome& outcome);

struct PerftDivision {
    Move move;
    std::uint64_t nodes;
};

struct PerftReport {
    std::vector<PerftDivision> divisions;  // one per root move, in generation order
    std::uint64_t nodes = 0;
    // The positions reached after exactly `depth` moves, by PerftOutcome; filled on request.
    PerftOutcomes outcomes{};
};

class Perft {
  public:
    // The engine must outlive this object; it is used as it stands (side to move included).
    explicit Perft(Engine& engine) : engine_(engine) {}

    // The number of positions reached after exactly `depth` moves (1 for depth 0).
    [[nodiscard]] std::uint64_t Count(int depth);

    // Count, with every position reached after exactly `depth` moves classified into
    // `outcomes` (added to what is there). The last ply is made, so this is the slower path.
    [[nodiscard]] std::uint64_t CountOutcomes(int depth, PerftOutcomes& outcomes);

    // Count split by root move; with `withOutcomes` the last ply is made and classified.
    [[nodiscard]] PerftReport Divide(int depth, bool withOutcomes);

    // Count from a position without an engine.
    [[nodiscard]] static std::uint64_t CountFrom(const BoardState& position, int depth);

  private:
    Engine& engine_;
};

}  // namespace quorvane
