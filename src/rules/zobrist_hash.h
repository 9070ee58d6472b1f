#pragma once
// Zobrist hashing of the pawn placement. Side to move and en passant are not hashed, so two
// positions that differ only in those share a hash (and transposition-table entries).
//
// The keys are drawn once per run, on first use (thread-safe), from a generator seeded with the
// clock: hash values differ between runs and must not be stored. Every key is below 2^63.

#include <array>
#include <cstdint>

namespace quorvane {

class BoardState;

class ZobristHash {
  public:
    enum class Pieces { NONE = 0, WHITE_PAWN = 1, BLACK_PAWN = 2 };
    static constexpr int PieceCount = 3;

    // keys[square][piece kind]
    using KeyTable = std::array<std::array<std::uint64_t, PieceCount>, 64>;

    // Every square contributes, an empty one through its NONE key.
    [[nodiscard]] static std::uint64_t Hash(const BoardState& position);

    // The hash after one pawn is put on or taken off one square. Both are the same toggle,
    // so `clear` does not change the result.
    [[nodiscard]] static std::uint64_t Hash(std::uint64_t currentHash, bool isBlack, int squareNum,
                                            [[maybe_unused]] bool clear) {
        return currentHash ^ Tables().toggle[isBlack ? 1 : 0][squareNum & 63];
    }

    // The keys of this run.
    [[nodiscard]] static const KeyTable& Keys() { return Tables().keys; }

    // keys[s][NONE] ^ keys[s][colour] by [isBlack][square]: what one Set or Clear XORs in.
    // Callers that update many squares fetch it once.
    using ToggleTable = std::array<std::array<std::uint64_t, 64>, 2>;
    [[nodiscard]] static const ToggleTable& Toggles() { return Tables().toggle; }

    // Fresh keys from a clock-seeded generator, and from a given seed (reproducible).
    [[nodiscard]] static KeyTable InitKeys();
    [[nodiscard]] static KeyTable InitKeys(std::uint64_t seed);

  private:
    struct KeyTables {
        KeyTable keys;
        ToggleTable toggle;
    };

    static KeyTables BuildTables();

    static const KeyTables& Tables() {
        static const KeyTables tables = BuildTables();
        return tables;
    }
};

}  // namespace quorvane
