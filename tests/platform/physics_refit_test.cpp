// The moving things' tree and grid taken up to date in place: whenever they agree to it, they
// answer every query with the same colliders in the same order as ones built afresh from the
// same boxes, which is what keeps the movers' overlap queries (the first of equal depths wins)
// the same as a build at every step would make them. The grid's strays come back to their slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/box_grid.h"
#include "platform/physics/moving_tree.h"

using namespace platform;

namespace {

class Refit : public ::testing::Test {
 protected:
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Aabb boxAt(Vec3 c, float half) {
    return {c - Vec3{half, half, half}, c + Vec3{half, half, half}};
  }

  // A crowd of people and a few wide things, some of them standing still.
  void scatter(int count) {
    centres.clear();
    for (int i = 0; i < count; ++i)
      centres.push_back({uniform(-30, 30), uniform(0, 2), uniform(-30, 30)});
    halves.assign(centres.size(), 0.4f);
    for (std::size_t i = 0; i < halves.size(); i += 9) halves[i] = 1.8f;
  }
  std::vector<Aabb> boxes() {
    std::vector<Aabb> out;
    for (std::size_t i = 0; i < centres.size(); ++i) out.push_back(boxAt(centres[i], halves[i]));
    return out;
  }
  // Everyone but the idle steps by up to `stride`.
  void walk(float stride) {
    for (std::size_t i = 0; i < centres.size(); ++i)
      if (i % 4 != 1) centres[i] += Vec3{uniform(-stride, stride), 0, uniform(-stride, stride)};
  }
  // Stand-ins for colliders: only their addresses are used.
  Collider* item(std::size_t i) { return reinterpret_cast<Collider*>(&tags[i]); }

  std::vector<Collider*> treeVisits(const MovingTree& tree, const Aabb& probe) {
    std::vector<Collider*> seen;
    tree.query(probe, [&](Collider* c) { seen.push_back(c); });
    tree.raycast(probe.min, normalized(Vec3{1, 0.1f, 0.7f}), 40, [&](Collider* c) {
      seen.push_back(c);
      return 40.0f;
    });
    return seen;
  }
  std::vector<Collider*> gridVisits(const BoxGrid& grid, const Aabb& probe) {
    std::vector<Collider*> seen;
    grid.query(probe, [&](Collider* c) { seen.push_back(c); });
    return seen;
  }
  void buildTree(MovingTree& tree, const std::vector<Aabb>& at) {
    tree.clear();
    for (std::size_t i = 0; i < at.size(); ++i) tree.add(at[i], item(i));
    tree.build();
  }
  // Filed in the order of the tree's leaves, as the physics world files them.
  void buildGrid(BoxGrid& grid, const MovingTree& tree, const std::vector<Aabb>& at) {
    grid.clear();
    for (int leaf = 0; leaf < tree.size(); ++leaf)
      grid.add(at[indexOf(tree.item(leaf))], tree.item(leaf));
    grid.build();
  }
  std::size_t indexOf(Collider* c) {
    return static_cast<std::size_t>(reinterpret_cast<int*>(c) - tags.data());
  }

  std::mt19937 rng{7};
  std::vector<Vec3> centres;
  std::vector<float> halves;
  std::vector<int> tags = std::vector<int>(400);
};

TEST_F(Refit, InPlaceAnswersAsAFreshBuildWould) {
  // Small steps keep the order along the curve, larger ones change it, far ones change cells.
  const float strides[] = {0.02f, 0.2f, 3.0f};
  int refitted = 0, rebuilt = 0, refiled = 0;
  for (const int count : {1, 2, 7, 300}) {
    scatter(count);
    MovingTree tree;
    BoxGrid grid;
    buildTree(tree, boxes());
    buildGrid(grid, tree, boxes());
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("count " + std::to_string(count) + ", step " + std::to_string(step));
      walk(strides[step % 3]);
      const std::vector<Aabb> now = boxes();
      std::vector<int> leafOf(now.size());
      for (int leaf = 0; leaf < tree.size(); ++leaf) leafOf[indexOf(tree.item(leaf))] = leaf;
      // Some stray from their slots between two steps, as a thing moved far does.
      for (int slot = step % 5; slot < grid.size(); slot += 5) grid.erase(slot);
      if (tree.refit(now, leafOf)) {
        ++refitted;
        std::vector<Aabb> bySlot;
        for (int slot = 0; slot < grid.size(); ++slot)
          bySlot.push_back(now[indexOf(grid.owner(slot))]);
        if (grid.refile(bySlot)) {
          ++refiled;
        } else {
          buildGrid(grid, tree, now);
        }
      } else {
        ++rebuilt;
        buildTree(tree, now);
        buildGrid(grid, tree, now);
      }
      MovingTree freshTree;
      BoxGrid freshGrid;
      buildTree(freshTree, now);
      buildGrid(freshGrid, freshTree, now);
      for (int p = 0; p < 40; ++p) {
        const Aabb probe =
            boxAt({uniform(-32, 32), uniform(0, 2), uniform(-32, 32)}, uniform(0.3f, 4));
        ASSERT_EQ(treeVisits(tree, probe), treeVisits(freshTree, probe));
        ASSERT_EQ(gridVisits(grid, probe), gridVisits(freshGrid, probe));
      }
      for (int leaf = 0; leaf < tree.size(); ++leaf) {
        const Aabb& got = tree.leafBox(leaf);
        const Aabb& want = freshTree.leafBox(leaf);
        ASSERT_EQ(tree.item(leaf), freshTree.item(leaf));
        ASSERT_TRUE(got.min == want.min && got.max == want.max);
      }
    }
  }
  // Every way was taken.
  EXPECT_GT(refitted, 20);
  EXPECT_GT(rebuilt, 20);
  EXPECT_GT(refiled, 10);
  EXPECT_GT(refitted, refiled);
}

// A leaf grown between two steps (its collider wandered off and came back) takes the box a
// fresh build gives it at the next refit, though its collider's box is the one it had then.
TEST_F(Refit, ALeafGrownAndLeftWhereItWasIsRefittedAsAFreshBuildWould) {
  scatter(5);
  MovingTree tree;
  buildTree(tree, boxes());
  const std::vector<Aabb> now = boxes();
  std::vector<int> leafOf(now.size());
  for (int leaf = 0; leaf < tree.size(); ++leaf) leafOf[indexOf(tree.item(leaf))] = leaf;
  tree.grow(leafOf[2], boxAt(centres[2] + Vec3{6, 0, 0}, halves[2]));
  ASSERT_TRUE(tree.refit(now, leafOf));
  MovingTree fresh;
  buildTree(fresh, now);
  for (int leaf = 0; leaf < tree.size(); ++leaf) {
    const Aabb& got = tree.leafBox(leaf);
    const Aabb& want = fresh.leafBox(leaf);
    EXPECT_TRUE(got.min == want.min && got.max == want.max) << leaf;
  }
}

// Out of order along the curve the tree keeps its layout: it finds what a fresh build finds,
// and tells the order that build would lay its leaves out in, which the grid is filed in.
TEST_F(Refit, AnyOrderFindsWhatAFreshBuildFinds) {
  scatter(300);
  MovingTree tree;
  buildTree(tree, boxes());
  std::vector<int> curve;
  int reordered = 0;
  for (int step = 0; step < 30; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    walk(step % 2 ? 3.0f : 0.02f);
    const std::vector<Aabb> now = boxes();
    std::vector<int> leafOf(now.size());
    for (int leaf = 0; leaf < tree.size(); ++leaf) leafOf[indexOf(tree.item(leaf))] = leaf;
    const bool inOrder = tree.refitAnyOrder(now, leafOf, curve);
    reordered += inOrder ? 0 : 1;
    MovingTree fresh;
    buildTree(fresh, now);
    for (int leaf = 0; leaf < tree.size(); ++leaf) {
      const int mine = inOrder ? leaf : curve[static_cast<std::size_t>(leaf)];
      ASSERT_EQ(tree.item(mine), fresh.item(leaf));
    }
    for (int p = 0; p < 40; ++p) {
      const Aabb probe =
          boxAt({uniform(-32, 32), uniform(0, 2), uniform(-32, 32)}, uniform(0.3f, 4));
      std::vector<Collider*> got = treeVisits(tree, probe), want = treeVisits(fresh, probe);
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      ASSERT_EQ(got, want);
    }
  }
  EXPECT_GT(reordered, 5);
}

}  // namespace
