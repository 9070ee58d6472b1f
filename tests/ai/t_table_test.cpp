/*
 * Pins down how a fixed-capacity table keyed by 64-bit values decides which entry to keep, by
 * filling small tables and checking contents, counters and the key remembered for each depth. The
 * order of stores inside a test matters, because each one moves the table into the state that the
 * next step depends on. Hand-built cases cover each way of making room, and a churn test then
 * compares the table with a simple model fed the same stores.
 */
#include "ai/t_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

#include "rules/board_state.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using Entry = TTable::Entry;
using VT = TTable::ValueType;

Entry At(int depth, int value = 0, VT type = VT::EXACT) {
    return Entry{depth, type, value};
}

TEST(TTableTest, GetOnEmptyTableMisses) {
    TTable table(10, 3);
    EXPECT_FALSE(table.Get(42).has_value());
    EXPECT_EQ(table.stats().hits, 0);
    EXPECT_EQ(table.stats().misses, 1);
    // With no accesses the rate is 0/0, reported as NaN. A fresh table is needed because the
    // lookup above has already counted a miss in the first one.
    EXPECT_TRUE(std::isnan(TTable(10, 3).stats().hitRate()));
}

TEST(TTableTest, StoredEntryComesBackAndCountsAHit) {
    TTable table(10, 3);
    table.Store(7, At(2, -35, VT::LOWERBOUND));
    EXPECT_EQ(table.Get(7), At(2, -35, VT::LOWERBOUND));
    EXPECT_EQ(table.stats().hits, 1);
    EXPECT_EQ(table.stats().stores, 1);
}

// Key 5 is stored at depths 3, 2 and 3. The shallower entry is refused, while the equal one wins
// so that the newest result of the same depth is kept.
TEST(TTableTest, CollisionKeepsDeeperEntryAndEqualDepthReplaces) {
    TTable table(10, 4);
    table.Store(5, At(3, 10));
    table.Store(5, At(2, 20));
    EXPECT_EQ(table.Peek(5), At(3, 10));
    // A refused store still counts both as a store and as a collision.
    EXPECT_EQ(table.stats().stores, 2);
    EXPECT_EQ(table.stats().collisions, 1);

    table.Store(5, At(3, 30));
    EXPECT_EQ(table.Peek(5), At(3, 30));
    EXPECT_EQ(table.stats().collisions, 2);
    EXPECT_EQ(table.Count(), 1);
}

TEST(TTableTest, FullTableEvictsLowestTrackedDepthAndDropsTheNewEntry) {
    TTable table(3, 3);
    table.Store(11, At(2));
    table.Store(12, At(1));
    table.Store(13, At(3));
    ASSERT_EQ(table.Count(), 3);

    // Depth slots 1, 2 and 3 hold keys 12, 11 and 13. The scan goes upwards from depth 0, so key
    // 12 is erased and its slot cleared, but key 14 itself is not inserted, leaving two entries.
    table.Store(14, At(3));
    EXPECT_FALSE(table.Peek(12).has_value());  // depth 1 is the lowest tracked slot
    EXPECT_FALSE(table.Peek(14).has_value());
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.TrackedKey(1), 0U);
    EXPECT_EQ(table.stats().leastDepthEvictions, 1);

    table.Store(15, At(2));  // room again: no eviction
    EXPECT_TRUE(table.Peek(15).has_value());
    EXPECT_TRUE(table.Peek(11).has_value());
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.stats().leastDepthEvictions, 1);
    // Slot 2 now names 15 instead of 11. Key 11 stays in the table but no slot tracks it any
    // longer.
    EXPECT_EQ(table.TrackedKey(2), 15U);
}

// Key 0 stored last leaves every depth slot reading "empty" while the table is full.
TEST(TTableTest, FullTableWithoutTrackedKeysReplacesTheFirstShallowerEntry) {
    TTable table(2, 2);
    table.Store(21, At(0));
    table.Store(0, At(0));  // takes over slot 0, which now reads empty
    table.Store(0, At(2));  // deepened in place
    ASSERT_EQ(table.TrackedKey(0), 0U);
    ASSERT_EQ(table.TrackedKey(2), 0U);
    ASSERT_EQ(table.Count(), 2);

    // No slot offers a key to evict, so the entries are searched for one shallower than depth 1.
    // Key 21 at depth 0 qualifies and is replaced at once, so here, unlike in a tracked eviction,
    // the new entry is kept.
    table.Store(22, At(1));
    EXPECT_FALSE(table.Peek(21).has_value());
    EXPECT_EQ(table.Peek(22), At(1));
    EXPECT_EQ(table.Peek(0), At(2));
    EXPECT_EQ(table.stats().leastDepthEvictions, 1);
    EXPECT_EQ(table.stats().firstItemEvictions, 0);
    EXPECT_EQ(table.TrackedKey(1), 22U);
}

TEST(TTableTest, FullTableWithoutTrackedKeysOrShallowerEntryReplacesFirstNonZeroKey) {
    TTable table(2, 2);
    table.Store(31, At(2));
    table.Store(32, At(1));
    table.Store(33, At(2));  // full: evicts 32 through slot 1
    table.Store(0, At(2));   // refills with key 0, which resets slot 2
    ASSERT_EQ(table.Count(), 2);
    ASSERT_EQ(table.TrackedKey(1), 0U);
    ASSERT_EQ(table.TrackedKey(2), 0U);

    // Keys 31 and 0 both have depth 2, so neither is shallower than the new entry. The last resort
    // takes the first non-zero key, 31, and spares key 0.
    table.Store(34, At(2));
    EXPECT_FALSE(table.Peek(31).has_value());
    EXPECT_EQ(table.Peek(0), At(2));
    EXPECT_EQ(table.Peek(34), At(2));
    EXPECT_EQ(table.stats().firstItemEvictions, 1);
    EXPECT_EQ(table.TrackedKey(2), 34U);
}

TEST(TTableTest, KeyZeroIsStoredAndReplacedLikeAnyOther) {
    TTable table(1, 2);
    table.Store(0, At(2, 9));
    EXPECT_EQ(table.Get(0), At(2, 9));
    // The kept entry has depth 2 and the new one depth 1, yet the new one wins: with no tracked,
    // shallower or non-zero key left, key 0 is given up regardless of depth.
    table.Store(41, At(1, 5));  // only key 0 to give up
    EXPECT_FALSE(table.Peek(0).has_value());
    EXPECT_EQ(table.Peek(41), At(1, 5));
    EXPECT_EQ(table.Count(), 1);
}

TEST(TTableTest, CapacityZeroStoresNothing) {
    TTable table(0, 3);
    table.Store(1, At(1));
    table.Store(0, At(3));
    EXPECT_FALSE(table.Get(1).has_value());
    EXPECT_FALSE(table.Get(0).has_value());
    EXPECT_EQ(table.Count(), 0);
    // Stores count attempts, so both appear although nothing was kept.
    EXPECT_EQ(table.stats().stores, 2);
}

TEST(TTableTest, RefusesDepthOutsideItsSlots) {
    TTable table(4, 3);
    // A maximum depth of 3 allows depths 0 to 3, so 4 and -1 are the nearest values outside the
    // range on either side.
    EXPECT_THROW(table.Store(1, At(4)), std::out_of_range);
    EXPECT_THROW(table.Store(1, At(-1)), std::out_of_range);
    EXPECT_THROW(TTable(-1, 3), std::invalid_argument);
    EXPECT_EQ(table.Count(), 0);
}

TEST(TTableTest, StatsToStringReportsEveryCounter) {
    TTable table(10, 2);
    table.Store(1, At(1));
    table.Store(2, At(1));
    (void)table.Get(1);
    (void)table.Get(1);
    (void)table.Get(2);
    (void)table.Get(3);
    // Keys 1 and 2 share depth 1 without a collision, since a collision means the same key stored
    // again, not the same depth slot reused.
    EXPECT_EQ(table.stats().ToString(),
              "Accesses: 4, Hits: 3, Misses: 1, HitRate: 75.00%, Stores: 2, Collisions: 0, "
              "Evictions: 0, DepthEvictions: 0, FirstEvictions: 0");
    EXPECT_FLOAT_EQ(table.stats().hitRate(), 75.0F);

    (void)table.Get(4);
    (void)table.Get(5);
    // Two more misses make it 3 hits in 6 accesses.
    EXPECT_NE(table.stats().ToString().find("HitRate: 50.00%"), std::string::npos);
    table.ResetStats();
    EXPECT_EQ(table.stats().accesses(), 0);
    EXPECT_NE(table.stats().ToString().find("HitRate: NaN%"), std::string::npos);
}

TEST(TTableTest, SidesToMoveAndEnPassantGetKeysOfTheirOwn) {
    const BoardState white = ParsePosition("8/pppp1ppp/8/8/4p3/8/PPPPPPPP/8 w -");
    const BoardState black = ParsePosition("8/pppp1ppp/8/8/4p3/8/PPPPPPPP/8 b -");
    const BoardState afterPush = ParsePosition("8/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/8 b d3");
    const BoardState noPush = ParsePosition("8/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/8 b -");
    // Each pair shares one board hash, so a key made from Hash alone would hand White's value of
    // 40 to Black. The lookups below can differ only if the table adds the side to move and the en
    // passant square.
    ASSERT_EQ(white.Hash, black.Hash);
    ASSERT_EQ(afterPush.Hash, noPush.Hash);

    TTable table(10, 3);
    table.Store(white, At(2, 40));
    table.Store(afterPush, At(2, 15));
    EXPECT_FALSE(table.Get(black).has_value());
    EXPECT_FALSE(table.Get(noPush).has_value());
    EXPECT_EQ(table.Get(white), At(2, 40));
    EXPECT_EQ(table.Get(afterPush), At(2, 15));
}

// The policy written out plainly over an ordered map, for keys that are never 0 (so the
// enumeration-order fallback never runs and the two must agree exactly).
class ReferenceTable {
  public:
    ReferenceTable(int capacity, int maxDepth)
        : capacity_(capacity), evictor_(static_cast<std::size_t>(maxDepth) + 1, 0) {}

    void Store(std::uint64_t key, const Entry& entry) {
        // Depth must lie between 0 and maxDepth, as this index is unchecked.
        auto& slot = evictor_[static_cast<std::size_t>(entry.depth)];
        // A known key is handled before the capacity check, so updating it in a full table evicts
        // nothing.
        if (auto found = cache_.find(key); found != cache_.end()) {
            // A deepened key also keeps its old slot: raised from depth 1 to 3, it is tracked in
            // both, and the lower slot can later evict it.
            if (entry.depth >= found->second.depth) {
                found->second = entry;
                slot = key;
            }
            return;
        }
        if (static_cast<int>(cache_.size()) < capacity_) {
            cache_[key] = entry;
            slot = key;
            return;
        }
        // One slot is cleared per call and the incoming entry is dropped. Erasing a key that has
        // already gone does nothing, so such a call frees no room.
        for (auto& tracked : evictor_) {
            if (tracked != 0) {
                cache_.erase(tracked);
                tracked = 0;
                return;
            }
        }
        // The latest write always has its own slot, and clearing that slot erases its key and
        // makes room. A table that is still full therefore has a slot to find.
        FAIL() << "a full table always tracks a non-zero key";
    }

    const std::map<std::uint64_t, Entry>& cache() const { return cache_; }

  private:
    int capacity_;
    std::map<std::uint64_t, Entry> cache_;
    // Indexed by depth, each element holds the last key written at that depth, or 0 for none.
    std::vector<std::uint64_t> evictor_;
};

TEST(TTableTest, AgreesWithPlainModelUnderChurn) {
    for (const int capacity : {1, 7, 64}) {
        TTable table(capacity, 5);
        ReferenceTable model(capacity, 5);
        std::mt19937_64 random(capacity);
        // There are about three times as many keys as places, for example 23 keys for capacity 7,
        // so both evictions and repeated keys are frequent.
        std::uniform_int_distribution<std::uint64_t> key(1, 3 * capacity + 2);
        std::uniform_int_distribution<int> depth(0, 5);
        for (int i = 0; i < 5000; ++i) {
            // The loop index as value makes every entry distinct, so a mismatch shows when the two
            // kept different stores of one key.
            const Entry entry = At(depth(random), i);
            const std::uint64_t k = key(random) * 0x10000000000ULL;  // shared low bits
            table.Store(k, entry);
            model.Store(k, entry);
        }
        ASSERT_EQ(table.Count(), static_cast<int>(model.cache().size())) << capacity;
        // Probing the whole key range also catches entries that the table kept but the model
        // dropped.
        for (std::uint64_t k = 1; k <= 3 * static_cast<std::uint64_t>(capacity) + 2; ++k) {
            const auto found = model.cache().find(k * 0x10000000000ULL);
            const auto expected =
                found == model.cache().end() ? std::nullopt : std::optional<Entry>(found->second);
            EXPECT_EQ(table.Peek(k * 0x10000000000ULL), expected) << capacity << " key " << k;
        }
    }
}

}  // namespace
}  // namespace quorvane
