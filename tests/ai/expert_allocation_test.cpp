// Counts heap allocations during expert searches. The replaced global allocator is why this is
// a program of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ai/expert/expert_search.h"
#include "rules/position_text.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot
// see that pairing through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace quorvane {
namespace {

TEST(ExpertAllocationTest, NothingIsAllocatedPerNode) {
    const ExpertPosition root(ParsePosition("8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -"));
    ExpertSearch search(1);
    const long before = allocations.load();
    const SearchResult result = search.Search(root, SearchLimits{.depth = 14});
    const long during = allocations.load() - before;
    ASSERT_GT(result.nodes, 20000U);
    // What is allocated is the result's line of play, once per finished iteration.
    EXPECT_LE(during, 2L * result.depth + 4) << result.nodes << " nodes";
}

}  // namespace
}  // namespace quorvane
