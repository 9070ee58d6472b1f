#pragma once
// The expert engine: a search for analysis, hints and matches, separate from the three
// difficulties (which keep their own search). See search_worker.h for what it does.
//
// Search blocks the calling thread until a limit is reached, Stop() is called or `stop` is
// requested; it stops within about a millisecond of the request. With one thread the result is
// the same for the same position, limits and seed (time limits aside), from a fresh object or
// after NewGame. More threads share the table and search side by side; the calling thread is
// the main one, and the helpers are joined before Search returns.
// Not re-entrant: one Search at a time; the setters must not be called during one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

#include "ai/expert/expert_position.h"
#include "ai/expert/expert_table.h"
#include "ai/expert/search_limits.h"
#include "ai/expert/search_worker.h"

namespace quorvane {

class ExpertSearch {
  public:
    static constexpr int kMaxThreads = 64;
    using IterationSink = SearchWorker::IterationSink;

    explicit ExpertSearch(std::size_t hashMegabytes = 16);
    ~ExpertSearch();
    ExpertSearch(const ExpertSearch&) = delete;
    ExpertSearch& operator=(const ExpertSearch&) = delete;

    // Throws std::invalid_argument outside the table's range; clears the table.
    void SetHashMegabytes(std::size_t megabytes);
    // Throws std::invalid_argument outside 1..kMaxThreads.
    void SetThreads(int threads);
    // 0 (the default) searches without jitter; any other seed adds a small reproducible one.
    void SetSeed(std::uint64_t seed);
    // Forgets everything learnt: table, killers, history.
    void NewGame();

    // `sink` hears every finished iteration on the calling thread. Throws std::invalid_argument
    // for a limit of 0 (depth, nodes or movetime) or a depth over SearchWorker::kMaxDepth.
    [[nodiscard]] SearchResult Search(const ExpertPosition& root, const SearchLimits& limits,
                                      const IterationSink& sink = {}, std::stop_token stop = {});

    // From any thread, while Search runs.
    void Stop();

    [[nodiscard]] int Threads() const { return static_cast<int>(workers_.size()); }
    [[nodiscard]] std::size_t HashMegabytes() const { return table_.Megabytes(); }

  private:
    static void CheckLimits(const SearchLimits& limits);

    ExpertTable table_;
    SearchShared shared_;
    std::uint64_t seed_ = 0;
    std::vector<std::unique_ptr<SearchWorker>> workers_;
};

}  // namespace quorvane
