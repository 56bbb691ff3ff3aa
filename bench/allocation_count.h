// Heap allocations of the benchmark programs, for their "allocs/frame" counters.
//
// allocation_count.cpp (linked once into each program) defines the C library's allocator
// entry points (malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign, valloc,
// pvalloc, free) and hands each to glibc's own. Everything that reaches the heap goes through
// them: operator new, std::string and the containers, stdio buffers, the C and C++ libraries'
// own use. They count only while an AllocationCounter is alive, from any thread. To find where
// a counted allocation comes from, run the program with SNIPER_BENCH_ALLOC_TRACE=1: each one
// prints its backtrace on the error stream.
#pragma once

#include <cstddef>

namespace bench {

class AllocationCounter {
 public:
  // Counting is on from here until the last live counter ends.
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Heap allocations (a realloc that moves or grows a block is one) since this counter began.
  std::size_t count() const;

 private:
  std::size_t start_;
};

}  // namespace bench
