// Heap allocations counted by the benchmark programs' own operator new (allocation_count.cpp,
// linked once into each program), for the "allocs/frame" counters.
#pragma once

#include <cstddef>

namespace bench {

// Every operator new since the program started.
std::size_t allocationCount();

}  // namespace bench
