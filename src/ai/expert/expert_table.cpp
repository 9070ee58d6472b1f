/*
 * A hash table of search results that threads read and write without locks. Each slot holds a
 * packed data word and the key XORed with that word, so a slot caught between the two stores of
 * another thread fails the key comparison and reads as a miss. Probe and Store look only inside
 * the one bucket that BucketOf picks for the key. Entries carry the generation they were written
 * in, which Store uses to replace old ones first.
 */
#include "ai/expert/expert_table.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvane {
namespace {

// data: move (16 bits) | score + 32768 (16) | depth (8) | bound (2) | generation (8)
std::uint64_t Pack(const ExpertTableEntry& e, std::uint8_t generation) {
    // The offset makes the score non-negative: -31000 is stored as 1768. Scores must fit -32768 to
    // 32767 and depths 0 to 255, or the casts cut them off.
    return static_cast<std::uint64_t>(e.move.Bits()) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(e.score + 32768)) << 16) |
           (static_cast<std::uint64_t>(static_cast<std::uint8_t>(e.depth)) << 32) |
           (static_cast<std::uint64_t>(e.bound) << 40) |
           (static_cast<std::uint64_t>(generation) << 42);
}

ExpertTableEntry Unpack(std::uint64_t data) {
    ExpertTableEntry e;
    e.move = ExpertMove::FromBits(static_cast<std::uint16_t>(data & 0xFFFF));
    e.score = static_cast<int>((data >> 16) & 0xFFFF) - 32768;
    e.depth = static_cast<int>((data >> 32) & 0xFF);
    e.bound = static_cast<ExpertBound>((data >> 40) & 3);
    return e;
}

std::uint8_t GenerationOf(std::uint64_t data) {
    return static_cast<std::uint8_t>((data >> 42) & 0xFF);
}

}  // namespace

ExpertTable::ExpertTable(std::size_t megabytes) {
    Resize(megabytes);
}

void ExpertTable::Resize(std::size_t megabytes) {
    // Checked before anything changes, so a rejected size leaves the table as it was.
    if (megabytes < kMinMegabytes || megabytes > kMaxMegabytes) {
        throw std::invalid_argument("The table size must be from " + std::to_string(kMinMegabytes) +
                                    " to " + std::to_string(kMaxMegabytes) + " MB, not " +
                                    std::to_string(megabytes));
    }
    const std::size_t count = megabytes * 1024 * 1024 / sizeof(Bucket);
    if (count != buckets_.size()) {
        // Slots hold atomics, which cannot be moved, so a fresh vector replaces the old one
        // instead of growing it.
        buckets_ = std::vector<Bucket>(count);
    } else {
        Clear();
    }
    megabytes_ = megabytes;
    generation_ = 0;
}

void ExpertTable::Clear() {
    for (Bucket& bucket : buckets_) {
        for (Slot& slot : bucket.entries) {
            slot.keyXorData.store(0, std::memory_order_relaxed);
            slot.data.store(0, std::memory_order_relaxed);
        }
    }
    generation_ = 0;
}

// The high half of key x count spreads keys over any number of buckets.
const ExpertTable::Bucket& ExpertTable::BucketOf(std::uint64_t key) const {
    __extension__ using Wide = unsigned __int128;
    // Scales the key to 0..count-1 without a division: with 1000 buckets, a key of 2^63 lands in
    // bucket 500.
    const auto index = static_cast<std::size_t>((static_cast<Wide>(key) * buckets_.size()) >> 64);
    return buckets_[index];
}

ExpertTable::Bucket& ExpertTable::BucketOf(std::uint64_t key) {
    return const_cast<Bucket&>(std::as_const(*this).BucketOf(key));
}

std::optional<ExpertTableEntry> ExpertTable::Probe(std::uint64_t key) const {
    for (const Slot& slot : BucketOf(key).entries) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        // A data word of 0 marks an empty slot. Without that test a key of 0 would match one.
        if ((slot.keyXorData.load(std::memory_order_relaxed) ^ data) == key && data != 0) {
            return Unpack(data);
        }
    }
    return std::nullopt;
}

void ExpertTable::Store(std::uint64_t key, const ExpertTableEntry& entry) {
    Bucket& bucket = BucketOf(key);
    Slot* victim = &bucket.entries[0];
    // Above any real worth, which is at most 255, so the first slot examined always becomes the
    // candidate.
    int victimWorth = 1 << 20;
    for (Slot& slot : bucket.entries) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        if ((slot.keyXorData.load(std::memory_order_relaxed) ^ data) == key || data == 0) {
            // The same position: keep a deeper result unless the new one is exact.
            const ExpertTableEntry old = Unpack(data);
            // Against an old depth of 10, a new bound at depth 7 is dropped (9 < 10), while one at
            // depth 8 replaces it.
            if (data != 0 && entry.bound != ExpertBound::EXACT && entry.depth + 2 < old.depth) {
                return;
            }
            victim = &slot;
            break;
        }
        // Old generations and shallow results go first.
        const int age = static_cast<std::uint8_t>(generation_ - GenerationOf(data));
        // Each generation of age costs eight plies: depth 20 from two generations ago is worth 4
        // and goes before a current depth 5. The 8-bit subtraction keeps ages right when the
        // counter wraps, so 2 after 254 is an age of 4.
        const int worth = Unpack(data).depth - 8 * age;
        if (worth < victimWorth) {
            victimWorth = worth;
            victim = &slot;
        }
    }
    ExpertTableEntry stored = entry;
    if (stored.move.IsNone()) {
        // Keep the move a previous search found for this position.
        const std::uint64_t data = victim->data.load(std::memory_order_relaxed);
        // The victim may belong to another position, whose move must not be carried over.
        if ((victim->keyXorData.load(std::memory_order_relaxed) ^ data) == key) {
            stored.move = Unpack(data).move;
        }
    }
    const std::uint64_t data = Pack(stored, generation_);
    victim->data.store(data, std::memory_order_relaxed);
    victim->keyXorData.store(key ^ data, std::memory_order_relaxed);
}

}  // namespace quorvane
