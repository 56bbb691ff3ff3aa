#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/object/block_pool.h"

using namespace platform;

namespace {

struct Taken {
  unsigned char* at;
  std::size_t size;
  unsigned char fill;
};

// Each block holds its own fill byte from end to end: no two live blocks overlap.
void expectIntact(const std::vector<Taken>& blocks) {
  for (const Taken& b : blocks)
    for (std::size_t i = 0; i < b.size; ++i)
      ASSERT_EQ(b.at[i], b.fill) << "block of " << b.size << " bytes overwritten at " << i;
}

TEST(BlockPool, BlocksStayApartAcrossPiecesAndThePieceLeftOver) {
  BlockPool pool;
  std::vector<Taken> blocks;
  auto take = [&](std::size_t size) {
    auto* at = static_cast<unsigned char*>(pool.take(size));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u);
    const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
    std::memset(at, fill, size);
    blocks.push_back({at, size, fill});
  };
  // Large blocks run through several pieces, each leaving a tail too small for the next one;
  // the small sizes that follow are served from those tails and from fresh carving alike.
  for (int i = 0; i < 200; ++i) take(1000);
  for (std::size_t size : {1u, 16u, 17u, 48u, 100u, 1024u})
    for (int i = 0; i < 300; ++i) take(size);
  expectIntact(blocks);
}

TEST(BlockPool, AGivenBlockServesTheNextTakeOfItsSizeClassOnly) {
  BlockPool pool;
  void* a = pool.take(40);  // the 48-byte class
  void* other = pool.take(64);
  pool.give(a, 40);
  EXPECT_NE(pool.take(64), a) << "a block is not handed out for a larger size";
  EXPECT_EQ(pool.take(33), a) << "any size of the same class takes it back";
  pool.give(other, 64);
}

TEST(BlockPool, ARefToAFreedObjectStaysEmptyWhenItsMemoryIsReused) {
  Engine engine;
  GameObject* first = nullptr;
  engine.build([&] { first = &engine.createObject("First"); });
  Ref<GameObject> old(first);
  engine.destroy(*first);
  engine.step(1.0 / 60.0);
  GameObject* second = nullptr;
  engine.build([&] { second = &engine.createObject("Second"); });
  Ref<GameObject> fresh(second);
  EXPECT_FALSE(old) << "the freed object's Ref does not come back to life in its successor";
  EXPECT_EQ(fresh.get(), second);
}

}  // namespace
