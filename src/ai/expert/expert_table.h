#pragma once
// The expert search's transposition table, sized in megabytes: buckets of four 16-byte entries
// keyed by the full position key (pawns, side to move, en-passant square).
//
// Shared by the search threads without a lock: each entry is two relaxed atomic words, the key
// stored XORed with the data, so a torn write reads as a miss rather than as a wrong entry.
// Resize and Clear must not run while a search does; nothing allocates during a search.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/expert/expert_move.h"

namespace quorvane {

enum class ExpertBound : std::uint8_t { NONE = 0, UPPER = 1, LOWER = 2, EXACT = 3 };

struct ExpertTableEntry {
    ExpertMove move;
    int score = 0;  // as stored: proven scores are counted from the stored node
    int depth = 0;
    ExpertBound bound = ExpertBound::NONE;
};

class ExpertTable {
  public:
    static constexpr std::size_t kMinMegabytes = 1;
    static constexpr std::size_t kMaxMegabytes = 4096;

    // Throws std::invalid_argument outside [kMinMegabytes, kMaxMegabytes].
    explicit ExpertTable(std::size_t megabytes = 16);

    void Resize(std::size_t megabytes);
    void Clear();
    // Called once per search, so that entries of older searches give way first.
    void NewSearch() { generation_ = static_cast<std::uint8_t>(generation_ + 1); }

    [[nodiscard]] std::optional<ExpertTableEntry> Probe(std::uint64_t key) const;
    void Store(std::uint64_t key, const ExpertTableEntry& entry);

    [[nodiscard]] std::size_t Megabytes() const { return megabytes_; }
    [[nodiscard]] std::size_t EntryCount() const { return buckets_.size() * kEntriesPerBucket; }

  private:
    static constexpr std::size_t kEntriesPerBucket = 4;

    struct Slot {
        std::atomic<std::uint64_t> keyXorData{0};
        std::atomic<std::uint64_t> data{0};
    };
    struct alignas(64) Bucket {
        Slot entries[kEntriesPerBucket];
    };

    [[nodiscard]] const Bucket& BucketOf(std::uint64_t key) const;
    [[nodiscard]] Bucket& BucketOf(std::uint64_t key);

    std::vector<Bucket> buckets_;
    std::size_t megabytes_ = 0;
    std::uint8_t generation_ = 0;
};

}  // namespace quorvane
