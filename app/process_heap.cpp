#include "app/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace sniper {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Room for a headless run's whole start and play, and a window run's first megabytes; pages of
// it that are never written cost nothing.
constexpr std::size_t kHugeRange = 4 * kHugePage;
// glibc's heap blocks: the size word before each block, and the smallest block there is.
constexpr std::size_t kBlockHeader = sizeof(std::size_t);
constexpr std::size_t kSmallestBlock = 4 * sizeof(std::size_t);

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The block below the huge-page range, never written nor freed: it keeps later blocks out of the
// small pages there.
void* volatile heapFiller = nullptr;

// A block made and given back at once, through a pointer the compiler must keep, so that the
// pair is not optimised away.
void growAndRelease(std::size_t bytes) {
  void* volatile block = malloc(bytes);
  free(block);
}
#endif

}  // namespace

HeapPlan planHeap(std::uintptr_t top, std::size_t boundary, std::size_t range) {
  std::uintptr_t start = (top + boundary - 1) & ~(std::uintptr_t{boundary} - 1);
  if (start != top && start - top < kSmallestBlock) start += boundary;
  HeapPlan plan;
  plan.hugeStart = start;
  plan.growRequest = start - top + range - kBlockHeader;
  plan.fillerRequest = start == top ? 0 : start - top - kBlockHeader;
  return plan;
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
namespace {

// Grows the heap over the range and asks for huge pages there; gives up, leaving plain heap,
// when the heap is not where glibc's own figures say.
void layHugeRange() {
  growAndRelease(1);  // the heap exists from the first block on
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const struct mallinfo2 info = mallinfo2();
  if (end == static_cast<std::uintptr_t>(-1) || info.keepcost == 0 || info.keepcost > end) return;
  const HeapPlan plan = planHeap(end - info.keepcost, kHugePage, kHugeRange);
  // The heap grows over the range, which goes back to the free top at once, unwritten: a page
  // written there before the advice would keep its whole 2 MiB on small pages.
  growAndRelease(plan.growRequest);
  if (reinterpret_cast<std::uintptr_t>(sbrk(0)) < plan.hugeStart + kHugeRange) return;
  madvise(reinterpret_cast<void*>(plan.hugeStart), kHugeRange, MADV_HUGEPAGE);
  if (plan.fillerRequest > 0) heapFiller = malloc(plan.fillerRequest);
}

}  // namespace
#endif

void prepareProcessHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // The range is laid by one block, which must come from the heap rather than a map of its own;
  // and the heap keeps its free top instead of giving it back and faulting it in again.
  if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1)
    layHugeRange();
  // Blocks of this size or more get maps of their own again once the range is used up, and also
  // when it could not be laid.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
}

}  // namespace sniper
