// The program's heap on large pages. A run's start fills a few megabytes of fresh memory (the
// scene's objects, its parsed files, the audio and picture buffers), and the kernel charges for
// every 4 KiB page the first time it is written: about a thousand faults, a third of a headless
// run's start. On huge pages the same memory costs a handful of faults.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sniper {

// Lays the main heap's next megabytes on 2 MiB boundaries and asks the kernel for huge pages
// there; every block, large ones too, comes from that range while it has room. Call once, early
// in main, before the work that fills the heap. Does nothing under the sanitizers' allocator; on a
// kernel without huge pages the range is plain heap.
void prepareProcessHeap();

// The plan for a heap whose free top starts at `top` (16-byte aligned), to put `range` bytes on
// the next `boundary`-aligned address: the block that grows the heap over all of it, the block
// that then moves the top up to that address (0 when the top is on one already), and the address.
struct HeapPlan {
  std::size_t growRequest = 0;
  std::size_t fillerRequest = 0;
  std::uintptr_t hugeStart = 0;
};
HeapPlan planHeap(std::uintptr_t top, std::size_t boundary, std::size_t range);

}  // namespace sniper
