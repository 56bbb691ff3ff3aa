#include "allocation_count.h"

#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>

// glibc's own allocator under its internal names: forwarding to them rather than to the
// next "malloc" found by dlsym keeps dlsym (which allocates) out of the allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<int> gCounters{0};
std::atomic<std::size_t> gAllocations{0};

// With SNIPER_BENCH_ALLOC_TRACE set, every counted allocation prints the calls that led to it on
// the error stream (addresses of static functions: addr2line -f -C -e <program> names them).
// backtrace_symbols_fd writes without allocating; the allocations backtrace itself makes on
// first use happen before main, and a thread's own tracing is not traced again.
const bool gTrace = std::getenv("SNIPER_BENCH_ALLOC_TRACE") != nullptr;
thread_local bool tTracing = false;

struct TraceWarmUp {
  TraceWarmUp() {
    void* frame[2];
    if (gTrace) backtrace(frame, 2);
  }
} gTraceWarmUp;

void trace() {
  if (!gTrace || tTracing) return;
  tTracing = true;
  void* frames[32];
  const int n = backtrace(frames, 32);
  static const char kHeader[] = "-- counted allocation\n";
  [[maybe_unused]] auto ignored = write(2, kHeader, sizeof kHeader - 1);
  backtrace_symbols_fd(frames, n, 2);
  tTracing = false;
}

inline void counted() {
  if (gCounters.load(std::memory_order_relaxed) > 0) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    trace();
  }
}

bool isPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  counted();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  counted();
  return __libc_calloc(count, size);
}

// A realloc to zero bytes frees; any other may move the block, so it counts as an allocation.
void* realloc(void* block, std::size_t size) noexcept {
  if (!block || size != 0) counted();
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  counted();
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  counted();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  counted();
  return __libc_pvalloc(size);
}

void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"

namespace bench {

AllocationCounter::AllocationCounter() {
  gCounters.fetch_add(1, std::memory_order_relaxed);
  start_ = gAllocations.load(std::memory_order_relaxed);
}

AllocationCounter::~AllocationCounter() { gCounters.fetch_sub(1, std::memory_order_relaxed); }

std::size_t AllocationCounter::count() const {
  return gAllocations.load(std::memory_order_relaxed) - start_;
}

}  // namespace bench
