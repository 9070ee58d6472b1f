// Counts heap allocations during expert searches. The counting allocator replaces the global one,
// which is why this is a program of its own.

#include <gtest/gtest.h>

#include "ai/expert/expert_search.h"
#include "rules/position_text.h"
#include "support/allocation_counter.h"

namespace quorvane {
namespace {

TEST(ExpertAllocationTest, NothingIsAllocatedPerNode) {
    const ExpertPosition root(ParsePosition("8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -"));
    ExpertSearch search(1);
    const long before = test::AllocationCount();
    const SearchResult result = search.Search(root, SearchLimits{.depth = 14});
    const long during = test::AllocationCount() - before;
    ASSERT_GT(result.nodes, 20000U);
    // What is allocated is the result's line of play, once per finished iteration.
    EXPECT_LE(during, 2L * result.depth + 4) << result.nodes << " nodes";
}

}  // namespace
}  // namespace quorvane
