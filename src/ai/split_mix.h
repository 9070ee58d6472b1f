#pragma once
// SplitMix64: a tiny generator whose outputs are well mixed even for neighbouring states. Used
// where fixed, distinct 64-bit values are needed from a simple counter: the table's key
// constants and the seeds of self-played games.

#include <cstdint>

namespace quorvane {

inline constexpr std::uint64_t kSplitMixIncrement = 0x9E3779B97F4A7C15ULL;

// Advances `state` by one step and returns the mixed value of the new state.
[[nodiscard]] constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += kSplitMixIncrement);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace quorvane
