#pragma once
// The search's transposition table: per position, the depth, bound type and score of a result.
//
// A fixed open-addressing array sized from the capacity at construction; nothing allocates after
// that. Positions are keyed by KeyOf(), which folds the side to move and the en-passant square
// into the pawn-placement hash, so that one placement with the other side to move never shares
// an entry. When full, Store makes room by the depth-indexed eviction policy described at Store.
// A capacity of 0 gives a table that stores nothing (every Get misses).
// Not synchronised: one search at a time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/split_mix.h"
#include "rules/board_state.h"

namespace quorvane {

namespace t_table_keys {

// Fixed constants from a seed of our own: they only need to be distinct and well mixed, and
// fixed so that a key means the same in every run.
struct KeyConstants {
    std::uint64_t blackToMove = 0;
    std::array<std::uint64_t, 64> enPassant{};
};

constexpr KeyConstants MakeKeyConstants() {
    KeyConstants constants;
    std::uint64_t state = 0x51A7E0F1D6C3B245ULL;
    constants.blackToMove = SplitMix64(state);
    for (std::uint64_t& key : constants.enPassant) {
        key = SplitMix64(state);
    }
    return constants;
}

inline constexpr KeyConstants kKeys = MakeKeyConstants();

}  // namespace t_table_keys

class TTable {
  public:
    enum class ValueType { EXACT = 0, LOWERBOUND = 1, UPPERBOUND = 2 };

    struct Entry {
        // Remaining search depth of the result; must lie in 0..maxDepth.
        int depth = 0;
        ValueType valueType = ValueType::EXACT;
        // Seen from the side to move in the position.
        int value = 0;
        bool operator==(const Entry&) const = default;
    };

    // Activity counters for diagnostics. `evictions` is reported but never incremented.
    struct Stats {
        std::int32_t hits = 0;
        std::int32_t misses = 0;
        std::int32_t stores = 0;
        std::int32_t collisions = 0;
        std::int32_t evictions = 0;
        std::int32_t leastDepthEvictions = 0;
        std::int32_t firstItemEvictions = 0;

        void Reset() { *this = Stats{}; }
        [[nodiscard]] std::int32_t accesses() const { return hits + misses; }
        // Percentage of Get calls that hit; NaN before the first Get.
        [[nodiscard]] float hitRate() const;
        // One line, locale-independent: "Accesses: 4, Hits: 3, ..., FirstEvictions: 0".
        [[nodiscard]] std::string ToString() const;
    };

    static constexpr int kMaxDepth = 1000;

    // capacity >= 0, 0 <= maxDepth <= kMaxDepth; throws std::invalid_argument otherwise.
    TTable(int capacity, int maxDepth);

    [[nodiscard]] std::optional<Entry> Get(const BoardState& position);
    // Inline: the search asks at every node.
    [[nodiscard]] std::optional<Entry> Get(std::uint64_t key) {
        const std::size_t index = Find(key);
        if (index == kNone) {
            Count(stats_.misses);
            return std::nullopt;
        }
        Count(stats_.hits);
        return EntryOf(slots_[index]);
    }

    // Keeps a deeper entry already stored under the key. When the table is full, either evicts
    // the latest key stored at the shallowest tracked depth and drops `entry`, or (when no
    // depth slot tracks a key) replaces the first shallower entry in slot order, or failing
    // that the first entry with a non-zero key. Throws std::out_of_range for a depth outside
    // 0..maxDepth.
    void Store(const BoardState& position, const Entry& entry);
    void Store(std::uint64_t key, const Entry& entry);

    // The pawn-placement hash with the side to move and the en-passant square folded in.
    // Inline: the search asks at every node.
    [[nodiscard]] static std::uint64_t KeyOf(const BoardState& position) {
        std::uint64_t key = position.Hash;
        if (position.BlacksTurn) {
            key ^= t_table_keys::kKeys.blackToMove;
        }
        if (position.EP.Available()) {
            key ^= t_table_keys::kKeys
                       .enPassant[static_cast<std::size_t>(position.EP.GetSquare()) & 63U];
        }
        return key;
    }

    [[nodiscard]] const Stats& stats() const { return stats_; }
    void ResetStats() { stats_.Reset(); }

    [[nodiscard]] int capacity() const { return capacity_; }
    [[nodiscard]] int maxDepth() const { return static_cast<int>(evictor_.size()) - 1; }
    [[nodiscard]] int Count() const { return count_; }
    // Looks without counting: for diagnostics and tests.
    [[nodiscard]] std::optional<Entry> Peek(std::uint64_t key) const;
    // The key a depth slot tracks; 0 means none.
    [[nodiscard]] std::uint64_t TrackedKey(int depth) const;

  private:
    // 16 bytes, so that a probe run usually stays within one cache line.
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t value = 0;
        std::int16_t depth = 0;
        std::uint8_t valueType = 0;
        bool used = false;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    [[nodiscard]] static Slot MakeSlot(std::uint64_t key, const Entry& entry);
    [[nodiscard]] static Entry EntryOf(const Slot& slot) {
        return Entry{slot.depth, static_cast<ValueType>(slot.valueType), slot.value};
    }
    // Wraps instead of overflowing: the counters are diagnostics.
    static void Count(std::int32_t& counter) {
        counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1U);
    }

    [[nodiscard]] std::size_t Home(std::uint64_t key) const {
        // Fibonacci hashing: spreads keys whose low bits agree.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    [[nodiscard]] std::size_t Find(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(key);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used) {
                return kNone;
            }
            if (slot.key == key) {
                return i;
            }
        }
    }
    void Insert(std::uint64_t key, const Entry& entry);
    void Erase(std::size_t index);
    void EraseKey(std::uint64_t key);
    bool EvictByDepthSlot();
    void ReplaceByScan(std::uint64_t key, const Entry& entry);

    int capacity_;
    int count_ = 0;
    int shift_ = 63;
    std::vector<Slot> slots_;
    std::vector<std::uint64_t> evictor_;
    Stats stats_;
};

}  // namespace quorvane
