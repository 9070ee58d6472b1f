/*
 * Builds the random keys for position hashing and computes a hash from scratch. Each square
 * contributes one key, chosen by what stands on it, and an empty square has a key too. The toggle
 * table is derived from the same keys for updating a hash move by move.
 */
#include "rules/zobrist_hash.h"

#include <chrono>
#include <random>

#include "rules/bit_board_utils.h"
#include "rules/board_state.h"

namespace quorvane {
namespace {

// Keys differ from run to run, so hashes should not be stored; pass InitKeys a seed for repeatable
// keys.
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// A uniform double in [0, 1) from the top 53 bits: exactly representable, never 1.0.
double UniformFraction(std::mt19937_64& generator) {
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

}  // namespace

ZobristHash::KeyTable ZobristHash::InitKeys() {
    return InitKeys(ClockSeed());
}

ZobristHash::KeyTable ZobristHash::InitKeys(std::uint64_t seed) {
    constexpr double kTwoToThe63 = 9.223372036854776e18;
    std::mt19937_64 generator(seed);
    KeyTable keys{};
    for (auto& square : keys) {
        for (std::uint64_t& key : square) {
            // The fraction stays below 1, so the product is below 2^63 and fits.
            key = static_cast<std::uint64_t>(UniformFraction(generator) * kTwoToThe63);
        }
    }
    return keys;
}

ZobristHash::KeyTables ZobristHash::BuildTables() {
    KeyTables tables{};
    tables.keys = InitKeys();
    constexpr auto none = static_cast<std::size_t>(Pieces::NONE);
    constexpr auto white = static_cast<std::size_t>(Pieces::WHITE_PAWN);
    constexpr auto black = static_cast<std::size_t>(Pieces::BLACK_PAWN);
    for (std::size_t s = 0; s < 64; ++s) {
        // XOR with this swaps "empty" for "white pawn" or back; a quiet move toggles its start and
        // target squares.
        tables.toggle[0][s] = tables.keys[s][none] ^ tables.keys[s][white];
        tables.toggle[1][s] = tables.keys[s][none] ^ tables.keys[s][black];
    }
    return tables;
}

std::uint64_t ZobristHash::Hash(const BoardState& position) {
    const KeyTable& keys = Keys();
    std::uint64_t hash = 0;
    for (int s = 0; s < 64; ++s) {
        const Bitboard mask = BitBoardUtils::GetMask(s);
        Pieces kind = Pieces::NONE;
        if ((position.WhitePawns & mask) != 0) {
            kind = Pieces::WHITE_PAWN;
        } else if ((position.BlackPawns & mask) != 0) {
            kind = Pieces::BLACK_PAWN;
        }
        hash ^= keys[static_cast<std::size_t>(s)][static_cast<std::size_t>(kind)];
    }
    return hash;
}

}  // namespace quorvane
