#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"
#include "platform/nav/nav_agent.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

class AgentTest : public PhysicsScene {
 protected:
  AgentTest() {
    GameObject& o = object("Runner", {0, 4, 0});
    agent = &o.addComponent<NavAgent>();
    agent->setSpeed(2);
  }
  Vec3 at() const { return agent->transform().position(); }

  NavAgent* agent = nullptr;
};

TEST_F(AgentTest, WalksStraightToItsDestinationAtItsSpeedAndHeight) {
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->reached());
  ASSERT_TRUE(agent->setDestination({10, 0, 0}));
  frames(1);    // first frame: onStart, no time has passed for the agent yet
  frames(200);  // 4 seconds
  EXPECT_NEAR(agent->remainingDistance(), 2, 0.05f);
  EXPECT_FALSE(agent->reached());
  EXPECT_NEAR(at().y, 4, 1e-5f) << "keeps its own height";
  frames(60);
  EXPECT_TRUE(agent->reached());
  EXPECT_NEAR(at().x, 10, 0.01f);
  EXPECT_NEAR(agent->transform().forward().x, 1, 0.01f) << "turned to face the way";
}

TEST_F(AgentTest, GoesRoundABoxInTheWay) {
  agent->transform().setPosition({0, 0, 0});
  box("Crate", {5, 1, 0}, {2, 2, 2});
  agent->setDestination({10, 0, 0});
  frames(600);
  EXPECT_TRUE(agent->reached()) << "stuck at " << at().x << ", " << at().z;
}

TEST_F(AgentTest, AnEdgeNearlyOverheadDoesNotThrowItSideways) {
  // A beam lower than the agent, its edge almost above the agent's middle: the contact points
  // nearly straight down, and the sideways push that clears it must stay a short one (about
  // 0.3 m gets it out), not metres through whatever stands beside it.
  agent->transform().setPosition({0, 0, 0});
  box("Beam", {5, 2.4f, 0.51f}, {20, 1, 1});  // underside at 1.9, edge at z = 0.01
  agent->setDestination({10, 0, -1});
  Vec3 last = at();
  for (int i = 0; i < 300; ++i) {
    frames(1);
    EXPECT_LE(std::fabs(at().z - last.z), 2 * agent->radius()) << "frame " << i;
    last = at();
  }
  EXPECT_TRUE(agent->reached()) << "stuck at " << at().x << ", " << at().z;
}

TEST_F(AgentTest, StoppingDistanceStoppedFlagAndWarp) {
  agent->setStoppingDistance(3);
  agent->setDestination({10, 4, 0});
  frames(400);
  EXPECT_NEAR(at().x, 7, 0.02f);
  EXPECT_TRUE(agent->reached());

  agent->setDestination({-10, 4, 0});
  agent->setStopped(true);
  frames(50);
  EXPECT_NEAR(at().x, 7, 0.02f);
  agent->warp({-5, 4, 0});
  EXPECT_NEAR(agent->remainingDistance(), 5, 1e-4f);
  EXPECT_FALSE(agent->setDestination({std::numeric_limits<float>::infinity(), 0, 0}));
  agent->resetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
}

}  // namespace
