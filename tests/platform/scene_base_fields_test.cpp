// Fields a base class declares once and the kinds derived from it inherit: read from a scene
// file into the base's members, written back, and listed among the kind's own fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/internal/type_tables.h"
#include "platform/scene/scene_writer.h"
#include "scene_test_types.h"

using namespace scene_test;
using ::testing::HasSubstr;

namespace {

// Shape is the one path by which Ball and Crate become components, and its members hold the shared
// fields.
struct Shape : Component {
  bool solid = true;
  Vec3 centre;
};

// Another base first, so that Shape does not start the object and a pointer to the kind is
// not a pointer to its Shape.
struct Tagged {
  int tag = 0;
  virtual ~Tagged() = default;
};

// The Shape part lies behind the Tagged part here, so a write through a Shape member has to start
// from the converted pointer; with the object's own address it would land in the wrong place, such
// as tag.
struct Ball : Tagged, Shape {
  float radius = 0.5f;
};

struct Crate : Shape {
  Vec3 size{1, 1, 1};
};

// The base comes first because inherit() throws for a base not yet declared. The place of
// inherit() in the chain decides the field order: before radius for Ball, after size for Crate.
void registerShapes(Registry& reg) {
  reg.base<Shape>("Shape").field("solid", &Shape::solid).field("centre", &Shape::centre);
  reg.component<Ball>("Ball").inherit<Shape>().field("radius", &Ball::radius);
  reg.component<Crate>("Crate").field("size", &Crate::size).inherit<Shape>();
}

// The lookup result is used without a null check, so the component must be registered.
std::vector<std::string> fieldNames(const Registry& reg, const char* component) {
  std::vector<std::string> names;
  for (const FieldInfo& f : reg.findComponent(component)->fields) names.push_back(f.name);
  return names;
}

TEST(SceneBaseFields, KindsReadAndWriteTheBasesFieldsWhereTheyInheritThem) {
  Registry reg;
  registerShapes(reg);
  EXPECT_EQ(fieldNames(reg, "Ball"), (std::vector<std::string>{"solid", "centre", "radius"}));
  EXPECT_EQ(fieldNames(reg, "Crate"), (std::vector<std::string>{"size", "solid", "centre"}));
  EXPECT_EQ(reg.findComponent("Shape"), nullptr) << "a base is no component a scene may name";

  Engine engine;
  SceneLoad load = loadText(engine, reg, R"({"objects": [
    {"name": "B", "components": [{"type": "Ball", "fields": {"solid": false, "centre": [1, 2, 3],
                                                             "radius": 2}}]},
    {"name": "C", "components": [{"type": "Crate", "fields": {"centre": [0, 4, 0]}}]}]})");
  ASSERT_TRUE(load.ok()) << (load.problems.empty() ? "" : load.problems[0].message);
  const Ball* ball = engine.find("B")->getComponent<Ball>();
  EXPECT_FALSE(ball->solid);
  EXPECT_EQ(ball->centre, Vec3(1, 2, 3));
  EXPECT_EQ(ball->radius, 2);
  // A write at the wrong offset could leave its mark here, as Tagged comes first in Ball.
  EXPECT_EQ(ball->tag, 0) << "the other base is untouched";
  const Crate* crate = engine.find("C")->getComponent<Crate>();
  // The scene gives Crate no "solid", so the base's default of true has to survive the load.
  EXPECT_TRUE(crate->solid);
  EXPECT_EQ(crate->centre, Vec3(0, 4, 0));

  // The second engine is filled from written text alone, so a base field the writer left out would
  // come back as its default.
  Engine again;
  ASSERT_TRUE(loadText(again, reg, writeScene(engine, reg)).ok());
  EXPECT_FALSE(again.find("B")->getComponent<Ball>()->solid);
  EXPECT_EQ(again.find("C")->getComponent<Crate>()->centre, Vec3(0, 4, 0));
}

TEST(SceneBaseFields, AnUnknownFieldNamesTheInheritedOnesAmongTheKinds) {
  Registry reg;
  registerShapes(reg);
  Engine engine;
  SceneLoad load = loadText(engine, reg, R"({"objects": [
    {"name": "B", "components": [{"type": "Ball", "fields": {"radios": 2}}]}]})");
  // The message lists fields in registration order, inherited ones first for Ball.
  ASSERT_FALSE(load.problems.empty());
  EXPECT_THAT(load.problems[0].message, HasSubstr("(it has: solid, centre, radius)"));
}

TEST(SceneBaseFields, InheritingABaseNothingDeclaredOrDeclaringOneTwiceThrows) {
  Registry reg;
  // Ball is registered here before any Shape is declared, so inherit() has nothing to take fields
  // from.
  EXPECT_THROW(reg.component<Ball>("Ball").inherit<Shape>(), std::logic_error);
  reg.base<Shape>("Shape");
  EXPECT_THROW(reg.base<Shape>("Shape"), std::logic_error);
}

}  // namespace
