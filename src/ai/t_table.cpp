/*
 * Stores, finds and evicts search results. Two structures work together: slots_, a power-of-two
 * array probed linearly from Home(key), and evictor_, which remembers for each depth a key stored
 * at it. Store first looks for the key, then inserts while count_ is below capacity_, and only in
 * a full table turns to the tracked keys and finally to a scan. An entry that is written also has
 * its key recorded under its depth.
 */
#include "ai/t_table.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "rules/board_state.h"

namespace quorvane {

namespace {

void AppendCounter(std::string& out, const char* name, std::int32_t value, bool last = false) {
    out += name;
    out += std::to_string(value);
    if (!last) {
        out += ", ";
    }
}

std::string FormatPercent(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    // The largest float has 39 integer digits, so sign, point and two decimals fit as well.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

// 3 hits in 4 accesses give 75; 0 of 0 gives NaN, which FormatPercent spells out.
float TTable::Stats::hitRate() const {
    return static_cast<float>(hits) * 100.0F / static_cast<float>(accesses());
}

std::string TTable::Stats::ToString() const {
    std::string out;
    AppendCounter(out, "Accesses: ", accesses());
    AppendCounter(out, "Hits: ", hits);
    AppendCounter(out, "Misses: ", misses);
    out += "HitRate: " + FormatPercent(hitRate()) + "%, ";
    AppendCounter(out, "Stores: ", stores);
    AppendCounter(out, "Collisions: ", collisions);
    AppendCounter(out, "Evictions: ", evictions);
    AppendCounter(out, "DepthEvictions: ", leastDepthEvictions);
    AppendCounter(out, "FirstEvictions: ", firstItemEvictions, true);
    return out;
}

TTable::TTable(int capacity, int maxDepth) : capacity_(capacity) {
    if (capacity < 0 || maxDepth < 0 || maxDepth > kMaxDepth) {
        throw std::invalid_argument("TTable needs a capacity of at least 0 and a depth of 0 to " +
                                    std::to_string(kMaxDepth));
    }
    // At most two thirds full, so that probe runs stay short.
    std::size_t size = 2;
    // Capacity 1000 needs 2 * size >= 3000, so size becomes 2048. The slots that stay free are
    // also what ends the probe loops in Find, Insert and Erase.
    while (2 * size < 3 * static_cast<std::size_t>(capacity)) {
        size *= 2;
    }
    // Home keeps the top bits of its product: 2048 slots give a shift of 53, leaving 11 bits, an
    // index of 0..2047.
    shift_ = 64 - std::countr_zero(size);
    slots_.resize(size);
    evictor_.assign(static_cast<std::size_t>(maxDepth) + 1, 0);
}

std::optional<TTable::Entry> TTable::Get(const BoardState& position) {
    return Get(KeyOf(position));
}

void TTable::Store(const BoardState& position, const Entry& entry) {
    Store(KeyOf(position), entry);
}

void TTable::Store(std::uint64_t key, const Entry& entry) {
    Count(stats_.stores);
    if (entry.depth < 0 || entry.depth > maxDepth()) {
        throw std::out_of_range("TTable entry depth outside 0.." + std::to_string(maxDepth()));
    }
    const auto depthSlot = static_cast<std::size_t>(entry.depth);
    if (const std::size_t index = Find(key); index != kNone) {
        Count(stats_.collisions);
        // At equal depth the newer result wins; a shallower one is dropped and leaves evictor_
        // untouched.
        if (entry.depth >= slots_[index].depth) {
            slots_[index] = MakeSlot(key, entry);
            evictor_[depthSlot] = key;
        }
        return;
    }
    if (count_ < capacity_) {
        Insert(key, entry);
        evictor_[depthSlot] = key;
        return;
    }
    if (!EvictByDepthSlot()) {
        ReplaceByScan(key, entry);
    }
}

// A full table with a tracked key: the lowest tracked depth gives up its key and the new entry
// is dropped, leaving room for the next one. False when no depth slot tracks a key.
bool TTable::EvictByDepthSlot() {
    // Runs from depth 0 upward, so the shallowest tracked key goes first. Since 0 marks an empty
    // slot, an entry with key 0 cannot be found this way.
    for (std::uint64_t& tracked : evictor_) {
        if (tracked != 0) {
            EraseKey(tracked);
            tracked = 0;
            Count(stats_.leastDepthEvictions);
            return true;
        }
    }
    return false;
}

// Only reached when every depth slot reads 0, that is when the tracked keys were 0.
void TTable::ReplaceByScan(std::uint64_t key, const Entry& entry) {
    std::size_t victim = kNone;
    std::size_t firstNonZero = kNone;
    std::size_t firstUsed = kNone;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used) {
            continue;
        }
        // Strictly shallower: an entry of equal depth is no victim here, only a candidate for the
        // fallback below.
        if (slots_[i].depth < entry.depth) {
            victim = i;
            Count(stats_.leastDepthEvictions);
            break;
        }
        if (firstUsed == kNone) {
            firstUsed = i;
        }
        if (firstNonZero == kNone && slots_[i].key != 0) {
            firstNonZero = i;
        }
    }
    if (victim == kNone) {
        // A table holding only the key 0 still has to take the new entry.
        victim = firstNonZero != kNone ? firstNonZero : firstUsed;
        if (victim == kNone) {
            return;  // capacity 0: nothing to replace, nothing stored
        }
        Count(stats_.firstItemEvictions);
    }
    const Slot old = slots_[victim];
    std::uint64_t& oldSlot = evictor_[static_cast<std::size_t>(old.depth)];
    // Another key may have been stored at this depth later; its tracking must survive.
    if (oldSlot == old.key) {
        oldSlot = 0;
    }
    // Erasing first keeps count_ within capacity_. The new key cannot simply take over the
    // victim's slot, because Find starts from the new key's own home.
    Erase(victim);
    Insert(key, entry);
    evictor_[static_cast<std::size_t>(entry.depth)] = key;
}

std::optional<TTable::Entry> TTable::Peek(std::uint64_t key) const {
    const std::size_t index = Find(key);
    if (index == kNone) {
        return std::nullopt;
    }
    return EntryOf(slots_[index]);
}

std::uint64_t TTable::TrackedKey(int depth) const {
    if (depth < 0 || depth > maxDepth()) {
        return 0;
    }
    return evictor_[static_cast<std::size_t>(depth)];
}

TTable::Slot TTable::MakeSlot(std::uint64_t key, const Entry& entry) {
    // The narrowing to 16 bits loses nothing: Store admits depths up to maxDepth(), at most 1000.
    return Slot{key, entry.value, static_cast<std::int16_t>(entry.depth),
                static_cast<std::uint8_t>(entry.valueType), true};
}

// The key must not be in the table yet, or it would occupy two slots; Store makes sure by calling
// Find first.
void TTable::Insert(std::uint64_t key, const Entry& entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    while (slots_[i].used) {
        i = (i + 1) & mask;
    }
    slots_[i] = MakeSlot(key, entry);
    ++count_;
}

void TTable::EraseKey(std::uint64_t key) {
    if (const std::size_t index = Find(key); index != kNone) {
        Erase(index);
    }
}

// Backward-shift deletion: later members of the probe run move up, so no tombstones are needed.
void TTable::Erase(std::size_t index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = index;
    slots_[hole].used = false;
    for (std::size_t j = (hole + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j].key);
        // An entry may stay only if its home lies after the hole and up to j, counted around the
        // end of the array; otherwise Find would stop at the hole before reaching it. With 8
        // slots, hole 6 and j 1, homes 7, 0 and 1 stay, while an entry with home 5 moves into slot
        // 6.
        const bool homeInGap = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (homeInGap) {
            continue;
        }
        slots_[hole] = slots_[j];
        slots_[j].used = false;
        // The moved entry leaves a new hole, which the rest of the run is checked against.
        hole = j;
    }
    --count_;
}

}  // namespace quorvane
