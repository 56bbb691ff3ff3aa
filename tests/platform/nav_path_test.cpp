/*
 * Walks a follower along waypoints that are the children of a path object and checks where it
 * stands after a counted number of frames. The fixture lays an L-shaped route of 8 m and sets a
 * speed of 2 m/s. A frame lasts 0.02 s, so each one covers 0.04 m, and the expected positions and
 * waypoint indices follow from that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_scene.h"
#include "platform/nav/path_follower.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

class PathTest : public PhysicsScene {
 protected:
  PathTest() {
    GameObject& p = object("Path", {0, 0, 0});
    path = &p.addComponent<WaypointPath>();
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{4, 0, 4}})
      object("Point", at, &p.transform());
    GameObject& walker = object("Civilian", {0, 0, 0});
    follower = &walker.addComponent<PathFollower>();
    follower->setSpeed(2);
    follower->setPath(path);
    frames(1);
  }
  Vec3 at() const { return follower->transform().position(); }

  WaypointPath* path = nullptr;
  PathFollower* follower = nullptr;
};

TEST_F(PathTest, TheFirstChildIsTheFirstWaypoint) {
  EXPECT_EQ(path->waypointCount(), 3);
  EXPECT_EQ(path->waypointPosition(1), (Vec3{4, 0, 0}));
  EXPECT_EQ(path->waypoint(3), nullptr);
  EXPECT_FLOAT_EQ(path->length(), 8);
}

TEST_F(PathTest, ReachesTheLastWaypointAndStaysThere) {
  frames(100);  // 2 s: 4 m, at the second waypoint's corner
  EXPECT_NEAR(at().x, 4, 0.05f);
  // The index names the waypoint being walked to, so it is already 2 once the corner, waypoint 1,
  // is reached.
  EXPECT_EQ(follower->currentWaypoint(), 2);
  EXPECT_FALSE(follower->reachedEnd());
  frames(150);
  EXPECT_TRUE(follower->reachedEnd());
  EXPECT_EQ(at(), (Vec3{4, 0, 4}));
}

TEST_F(PathTest, StopHaltsItWhereItIsUntilResumed) {
  frames(50);
  follower->stop();
  Vec3 stopped = at();
  frames(100);
  EXPECT_EQ(at(), stopped);
  EXPECT_TRUE(follower->isStopped());
  follower->resume();
  // About 2 m were walked before the stop; 300 frames allow 12 m for the 6 m left.
  frames(300);
  EXPECT_TRUE(follower->reachedEnd());
}

TEST_F(PathTest, DisabledItStandsStillAndANewPathStartsOver) {
  follower->setEnabled(false);
  Vec3 before = at();
  frames(50);
  EXPECT_EQ(at(), before);
  follower->transform().setPosition({4, 0, 4});
  // Giving it the same path again is enough to reset the target to waypoint 0.
  follower->setPath(path);
  follower->setEnabled(true);
  frames(1);
  EXPECT_EQ(follower->currentWaypoint(), 0) << "heads back for the first waypoint";
  EXPECT_LT(at().z, 4);
}

TEST_F(PathTest, LoopingGoesBackToTheFirstWaypoint) {
  follower->setLoop(true);
  follower->setLookAlongPath(true);
  frames(205);  // a little over the 8 m to the end, then heading back
  EXPECT_EQ(follower->currentWaypoint(), 0);
  EXPECT_FALSE(follower->reachedEnd());
  EXPECT_NEAR(follower->transform().forward().x, -std::sqrt(0.5f), 0.01f);
}

TEST_F(PathTest, ItsCollidersMeetTriggersOnTheWay) {
  struct Trigger : Component {
    std::vector<std::string>* log;
    void onTriggerEnter(Collider& other) override { log->push_back(other.gameObject().name()); }
  };
  std::vector<std::string> log;
  // Covers z from 1.5 to 2.5 on the second leg, so the walker passes right through and must be
  // logged exactly once.
  BoxCollider& zone = box("CutScene", {4, 1, 2}, {1, 2, 1}, true);
  zone.gameObject().addComponent<Trigger>().log = &log;
  follower->gameObject().addComponent<CapsuleCollider>().setCenter({0, 1, 0});
  frames(250);
  EXPECT_THAT(log, ::testing::ElementsAre("Civilian"));
}

}  // namespace
