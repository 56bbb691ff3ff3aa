#include "platform/object/block_pool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PLATFORM_CHECKED_MEMORY 1
#define PLATFORM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PLATFORM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PLATFORM_CHECKED_MEMORY 0
#define PLATFORM_POISON(p, n) ((void)(p), (void)(n))
#define PLATFORM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Every piece stays listed, so that a leak checker sees the blocks of ended threads as held.
std::mutex piecesLock;
std::vector<void*>& pieces() {
  static auto* all = new std::vector<void*>;
  return *all;
}

// Constant-initialised and trivially destroyed: reaching it costs no check of a first use.
thread_local BlockPool threadPool;

}  // namespace

void* BlockPool::take(std::size_t size) {
  const std::size_t c = classOf(size);
  if (FreeBlock* f = free_[c]) {
    PLATFORM_UNPOISON(f, (c + 1) * kStep);
    free_[c] = f->next;
    return f;
  }
  const std::size_t bytes = (c + 1) * kStep;
  if (static_cast<std::size_t>(end_ - next_) < bytes) newPiece();
  void* block = next_;
  next_ += bytes;
  return block;
}

void BlockPool::newPiece() {
  char* piece = static_cast<char*>(::operator new(kPiece));
  {
    std::lock_guard lock(piecesLock);
    pieces().push_back(piece);
  }
  // What is left of the old piece is too small for the size asked for; it goes to the free
  // lists of the sizes it can hold, largest first.
  while (static_cast<std::size_t>(end_ - next_) >= kStep) {
    const std::size_t rest = static_cast<std::size_t>(end_ - next_) / kStep * kStep;
    const std::size_t fit = rest < kLargest ? rest : kLargest;
    give(next_, fit);
    next_ += fit;
  }
  next_ = piece;
  end_ = piece + kPiece;
}

void BlockPool::give(void* block, std::size_t size) {
  const std::size_t c = classOf(size);
  auto* f = static_cast<FreeBlock*>(block);
  f->next = free_[c];
  free_[c] = f;
  PLATFORM_POISON(block, (c + 1) * kStep);
}

void* takeBlock(std::size_t size) {
  if (PLATFORM_CHECKED_MEMORY || size > BlockPool::kLargest || size == 0)
    return ::operator new(size);
  return threadPool.take(size);
}

void giveBlock(void* block, std::size_t size) {
  if (!block) return;
  if (PLATFORM_CHECKED_MEMORY || size > BlockPool::kLargest || size == 0)
    ::operator delete(block);  // unsized: not every compiler declares the sized form by default
  else threadPool.give(block, size);
}

}  // namespace platform
