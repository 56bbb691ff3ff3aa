// The blocks that life tokens live in. A token and its counts share one block of a fixed size;
// each thread keeps its own list of free blocks, so that a token let go on another thread
// needs no lock, and the blocks are carved from large pieces that are kept for the process.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/object/ref.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PLATFORM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PLATFORM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PLATFORM_POISON(p, n) ((void)(p), (void)(n))
#define PLATFORM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

constexpr std::size_t kBlock = 32;
constexpr std::size_t kPiece = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain pointers, so that reaching them costs no check of a first use.
struct ThreadBlocks {
  FreeBlock* free = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};
thread_local ThreadBlocks blocks;

// Every piece, so that a leak checker sees the blocks of ended threads as reachable.
std::mutex piecesLock;
std::vector<void*>& pieces() {
  static auto* all = new std::vector<void*>;
  return *all;
}

void* takeBlock() {
  ThreadBlocks& b = blocks;
  void* p;
  if (b.free) {
    p = b.free;
    PLATFORM_UNPOISON(p, kBlock);
    b.free = b.free->next;
    return p;
  }
  if (b.next == b.end) {
    char* piece = static_cast<char*>(::operator new(kPiece));
    {
      std::lock_guard lock(piecesLock);
      pieces().push_back(piece);
    }
    b.next = piece;
    b.end = piece + kPiece;
  }
  p = b.next;
  b.next += kBlock;
  return p;
}

void giveBlock(void* p) {
  ThreadBlocks& b = blocks;
  auto* f = static_cast<FreeBlock*>(p);
  f->next = b.free;
  b.free = f;
  PLATFORM_POISON(p, kBlock);
}

template <class T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) {}
  T* allocate(std::size_t n) {
    static_assert(sizeof(T) <= kBlock && alignof(T) <= alignof(std::max_align_t));
    if (n != 1) return std::allocator<T>().allocate(n);
    return static_cast<T*>(takeBlock());
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) std::allocator<T>().deallocate(p, n);
    else giveBlock(p);
  }
  template <class U>
  bool operator==(const TokenAllocator<U>&) const {
    return true;
  }
};

}  // namespace

std::shared_ptr<LifeToken> makeLifeToken() {
  return std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>());
}

}  // namespace platform
