#include "app/process_heap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sniper {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::uintptr_t kBase = std::uintptr_t{0x5555} << 32;

// glibc's block for a request: the request and its size word, rounded up to 16 bytes.
std::size_t blockFor(std::size_t request) { return (request + 8 + 15) & ~std::size_t{15}; }

TEST(ProcessHeap, FillerEndsExactlyOnTheBoundaryAndTheGrowBlockCoversTheRange) {
  struct Case {
    std::uintptr_t top;
    std::uintptr_t start;
  };
  const Case cases[] = {
      {kBase + 0x1230, kBase + 2 * kMiB},
      {kBase + 2 * kMiB - 32, kBase + 2 * kMiB},  // the smallest block still fits
      // Too little room for any block: the next boundary.
      {kBase + 2 * kMiB - 16, kBase + 4 * kMiB},
  };
  for (const Case& c : cases) {
    const HeapPlan plan = planHeap(c.top, 2 * kMiB, 8 * kMiB);
    EXPECT_EQ(plan.hugeStart, c.start) << std::hex << c.top;
    EXPECT_EQ(c.top + blockFor(plan.fillerRequest), c.start) << std::hex << c.top;
    EXPECT_EQ(c.top + blockFor(plan.growRequest), c.start + 8 * kMiB) << std::hex << c.top;
  }
}

TEST(ProcessHeap, ATopOnTheBoundaryNeedsNoFiller) {
  const HeapPlan plan = planHeap(kBase + 4 * kMiB, 2 * kMiB, 8 * kMiB);
  EXPECT_EQ(plan.hugeStart, kBase + 4 * kMiB);
  EXPECT_EQ(plan.fillerRequest, 0u);
  EXPECT_EQ(kBase + 4 * kMiB + blockFor(plan.growRequest), kBase + 12 * kMiB);
}

}  // namespace
}  // namespace sniper
