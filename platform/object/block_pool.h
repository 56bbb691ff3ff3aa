// Memory for the engine's many small things: scene objects, components and the tokens their
// Refs share. A scene makes thousands of each at once and frees them together, and a block
// from a free list of its size, or carved from a large piece, costs a fraction of a heap
// allocation. Blocks are never given back to the heap: a freed block waits for the next thing
// of its size.
#pragma once

#include <cstddef>

namespace platform {

class BlockPool {
 public:
  static constexpr std::size_t kStep = 16;       // block sizes are multiples of this
  static constexpr std::size_t kLargest = 1024;  // larger things go to the heap

  // A block of at least `size` bytes (at most kLargest), aligned for any type.
  void* take(std::size_t size);
  // Gives back a block that take(size) gave, with the same size.
  void give(void* block, std::size_t size);

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
  // Out of line, so that a take that finds a block saves no registers for this.
  [[gnu::noinline]] void newPiece();

  FreeBlock* free_[kLargest / kStep] = {};
  char* next_ = nullptr;  // the rest of the piece being carved
  char* end_ = nullptr;
};

// The calling thread's pool, for sizes up to BlockPool::kLargest; larger sizes, and every size
// in a build that checks memory accesses (whose checks want each thing in a heap block of its
// own), go to the heap. A block may be given back on another thread than the one that took it;
// it joins that thread's free lists, and what a thread holds when it ends is not used again. So
// a thread that makes and frees engine objects should live as long as the engine, as the main
// thread does.
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size);

// The pool as a standard allocator, for the short lists every object holds (its components,
// its children) and the shared blocks of its life token: a scene of a few thousand objects
// would otherwise make and free a heap block for each list.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { giveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace platform
