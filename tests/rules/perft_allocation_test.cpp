// Counts heap allocations during perft. The counting allocator replaces the global one, which is
// why this is a program of its own.

#include <gtest/gtest.h>

#include "rules/engine.h"
#include "rules/perft.h"
#include "rules/position_text.h"
#include "support/allocation_counter.h"

namespace quorvane {
namespace {

TEST(PerftAllocationTest, CountingAllocatesNothing) {
    // The start, and a position with en passant, captures and finished games within reach.
    for (const char* text :
         {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w -", "8/1p1p4/8/2pPp3/1P6/8/P7/8 w c6"}) {
        Engine engine;
        engine.SetBoard(ParsePosition(text));
        Perft perft(engine);
        PerftOutcomes outcomes{};
        const long before = test::AllocationCount();
        const std::uint64_t nodes = perft.Count(5);
        const std::uint64_t tallied = perft.CountOutcomes(4, outcomes);
        const std::uint64_t fromPosition = Perft::CountFrom(engine.GetBoardState(), 4);
        EXPECT_EQ(test::AllocationCount() - before, 0) << text;
        EXPECT_GT(nodes, 0U) << text;
        EXPECT_EQ(tallied, fromPosition) << text;
    }
}

}  // namespace
}  // namespace quorvane
