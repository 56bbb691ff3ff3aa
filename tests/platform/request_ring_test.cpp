// The ring that keeps the newest audio requests: oldest first through many wraps, and clearing
// keeps nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/request_ring.h"

using platform::RequestRing;
using ::testing::ElementsAre;

namespace {

// Copies by iterating, so the tests check the order of begin() to end() apart from indexing.
std::vector<int> contents(const RequestRing<int>& ring) { return {ring.begin(), ring.end()}; }

TEST(RequestRing, KeepsTheNewestOldestFirstThroughWraps) {
  RequestRing<int> ring(3);
  EXPECT_TRUE(ring.empty());
  ring.push(1);
  ring.push(2);
  EXPECT_THAT(contents(ring), ElementsAre(1, 2)) << "filling";
  // Eight more values go into three places; each push drops the oldest, which leaves 8, 9 and 10.
  for (int i = 3; i <= 10; ++i) ring.push(i);
  EXPECT_THAT(contents(ring), ElementsAre(8, 9, 10)) << "after wrapping more than once";
  EXPECT_EQ(ring[0], 8);
  EXPECT_EQ(ring.back(), 10);

  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push(15);
  ring.push(16);
  EXPECT_THAT(contents(ring), ElementsAre(15, 16)) << "filling again from the start";
  // 17 takes the last free place, then 18 and 19 push out 15 and 16.
  for (int i = 17; i <= 19; ++i) ring.push(i);
  EXPECT_THAT(contents(ring), ElementsAre(17, 18, 19));

  RequestRing<int> none(0);
  // A push into a ring with no places must be accepted and change nothing.
  none.push(1);
  EXPECT_TRUE(none.empty()) << "a capacity of 0 keeps nothing";
}

}  // namespace
