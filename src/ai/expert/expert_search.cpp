/*
 * Sets up a search and runs it on several workers that share one table, one stop flag and one set
 * of limits. Worker 0 runs on the calling thread and supplies the result, while the others run as
 * helpers on threads of their own. Search resets the shared state before any worker starts, and
 * joins the helpers before it returns.
 */
#include "ai/expert/expert_search.h"

#include <stdexcept>
#include <string>
#include <thread>

#include "ai/split_mix.h"

namespace quorvane {

ExpertSearch::ExpertSearch(std::size_t hashMegabytes) : table_(hashMegabytes) {
    shared_.table = &table_;
    // Creates worker 0, which Search uses without a check.
    SetThreads(1);
}

ExpertSearch::~ExpertSearch() = default;

void ExpertSearch::SetHashMegabytes(std::size_t megabytes) {
    table_.Resize(megabytes);
}

void ExpertSearch::SetThreads(int threads) {
    if (threads < 1 || threads > kMaxThreads) {
        throw std::invalid_argument("Threads must be from 1 to " + std::to_string(kMaxThreads) +
                                    ", not " + std::to_string(threads));
    }
    // Shrinking destroys the last workers; growing adds null pointers, filled below. Workers that
    // remain keep what they have learnt.
    workers_.resize(static_cast<std::size_t>(threads));
    for (std::unique_ptr<SearchWorker>& worker : workers_) {
        if (!worker) {
            worker = std::make_unique<SearchWorker>(shared_);
        }
    }
}

void ExpertSearch::SetSeed(std::uint64_t seed) {
    seed_ = seed;
}

void ExpertSearch::NewGame() {
    table_.Clear();
    for (const std::unique_ptr<SearchWorker>& worker : workers_) {
        worker->Clear();
    }
}

void ExpertSearch::Stop() {
    shared_.stop.store(true, std::memory_order_relaxed);
}

void ExpertSearch::CheckLimits(const SearchLimits& limits) {
    // A limit that is not set passes; only given values are checked.
    if (limits.depth && (*limits.depth < 1 || *limits.depth > SearchWorker::kMaxDepth)) {
        throw std::invalid_argument("The depth must be from 1 to " +
                                    std::to_string(SearchWorker::kMaxDepth));
    }
    if ((limits.nodes && *limits.nodes == 0) || (limits.movetime && *limits.movetime < 1)) {
        throw std::invalid_argument("A node or time budget must be at least 1");
    }
}

SearchResult ExpertSearch::Search(const ExpertPosition& root, const SearchLimits& limits,
                                  const IterationSink& sink, std::stop_token stop) {
    CheckLimits(limits);
    shared_.limits = limits;
    shared_.start = std::chrono::steady_clock::now();
    shared_.helperNodes.store(0, std::memory_order_relaxed);
    // SplitMix64 advances its argument, so it works on a copy: seed_ stays the same and a repeated
    // search gets the same mix.
    std::uint64_t mix = seed_;
    shared_.seedMix = seed_ == 0 ? 0 : SplitMix64(mix);
    shared_.stop.store(false, std::memory_order_relaxed);
    table_.NewSearch();
    // Registered after the reset, so a stop requested before the search began still counts.
    const std::stop_callback onStop(stop, [this] { Stop(); });
    std::vector<std::jthread> helpers;
    helpers.reserve(workers_.size() - 1);
    for (std::size_t i = 1; i < workers_.size(); ++i) {
        helpers.emplace_back(
            [this, &root, i] { workers_[i]->RunHelper(root, static_cast<int>(i)); });
    }
    SearchResult result = workers_[0]->RunMain(root, sink);
    // Raised before the join, so that helpers do not go on once the main worker has its result.
    // The join must come before the return because the helpers hold root by reference.
    Stop();
    helpers.clear();  // joins
    return result;
}

}  // namespace quorvane
