// Storage straight from the kernel for the audio rings: each asks for its whole capacity at its
// first request, and a page takes memory only once a request is written to it. From the heap,
// the unwritten rest would lie under every block made after it, where the program's heap is on
// huge pages that are paid for whole.
#pragma once

#include <cstddef>

namespace platform {

// Fresh zeroed pages for `bytes` (rounded up to whole pages); throws std::bad_alloc when the
// kernel has none.
void* mapPages(std::size_t bytes);
void unmapPages(void* pages, std::size_t bytes);

template <typename T>
struct MappedPages {
  using value_type = T;
  MappedPages() = default;
  template <typename U>
  MappedPages(const MappedPages<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(mapPages(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { unmapPages(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const MappedPages<U>&) const {
    return true;
  }
};

}  // namespace platform
