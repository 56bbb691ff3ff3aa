/*
 * Gets and returns whole pages through anonymous mmap; failure comes back as MAP_FAILED, not null,
 * and becomes std::bad_alloc.
 */
#include "platform/audio/mapped_pages.h"

#include <sys/mman.h>

#include <new>

namespace platform {

void* mapPages(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void unmapPages(void* pages, std::size_t bytes) { ::munmap(pages, bytes); }

}  // namespace platform
