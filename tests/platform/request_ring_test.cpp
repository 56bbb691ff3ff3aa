// The ring that keeps the newest audio requests: oldest first through many wraps, a smaller
// capacity keeps the newest, and clearing keeps nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/request_ring.h"

using platform::RequestRing;
using ::testing::ElementsAre;

namespace {

std::vector<int> contents(const RequestRing<int>& ring) { return {ring.begin(), ring.end()}; }

TEST(RequestRing, KeepsTheNewestOldestFirstThroughWrapsAndCapacityChanges) {
  RequestRing<int> ring(3);
  EXPECT_TRUE(ring.empty());
  ring.push(1);
  ring.push(2);
  EXPECT_THAT(contents(ring), ElementsAre(1, 2)) << "filling";
  for (int i = 3; i <= 10; ++i) ring.push(i);
  EXPECT_THAT(contents(ring), ElementsAre(8, 9, 10)) << "after wrapping more than once";
  EXPECT_EQ(ring[0], 8);
  EXPECT_EQ(ring.back(), 10);

  ring.setCapacity(2);
  EXPECT_THAT(contents(ring), ElementsAre(9, 10));
  ring.push(11);
  EXPECT_THAT(contents(ring), ElementsAre(10, 11));
  ring.setCapacity(4);
  ring.push(12);
  ring.push(13);
  ring.push(14);
  EXPECT_THAT(contents(ring), ElementsAre(11, 12, 13, 14));

  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push(15);
  EXPECT_THAT(contents(ring), ElementsAre(15));

  RequestRing<int> none(0);
  none.push(1);
  EXPECT_TRUE(none.empty()) << "a capacity of 0 keeps nothing";
}

}  // namespace
