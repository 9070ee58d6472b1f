#pragma once
// Counts heap allocations made through the global operator new, which allocation_counter.cpp
// replaces. Link the `quorvane_allocation_counter` object library into a test program of its
// own: the replacement applies to the whole program.

namespace quorvane::test {

// Allocations so far in this process, from any thread.
[[nodiscard]] long AllocationCount();

}  // namespace quorvane::test
