/*
 * Feeds broken scenes to the loader and checks that each is refused with a message that tells
 * where and why. A table of texts drives one parameterized test, which loads each into a new
 * engine and looks for a fragment in the first reported problem. The tests after it set or probe
 * the loader's limits on file size, depth, array length and object count, and finally load
 * randomly damaged copies of a good scene.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "scene_test_types.h"

using namespace scene_test;

namespace {

// One row of the table: a short label printed when the row fails, the scene text, and the message
// part to look for.
struct BrokenCase {
  const char* what;
  std::string text;
  const char* expected;  // a fragment of the first problem's line
};

// Wraps a comma-separated list of JSON objects as a scene, so the first of them has the path
// /objects/0.
std::string objects(const std::string& list) { return R"({"objects": [)" + list + "]}"; }
// Puts the fields on a Probe one level down, in Level/Gun. Messages about it therefore name the
// object by its full path, and their JSON path starts with /objects/0/children/0/components/0.
std::string probe(const std::string& fields) {
  return objects(
      R"({"name": "Level", "children": [{"name": "Gun", "components": [{"type": "Probe", "fields": )" +
      fields + "}]}]}");
}

// Several numbers sit just past a boundary. 4294967296 is 2^32, so cutting it to 32 bits would
// give 0. 18446744073709551615 is 2^64 - 1, which would turn into -1 if read as signed and then
// seem to fit. 1e39 is a valid double but above the largest float, about 3.4e38.
const BrokenCase kBroken[] = {
    {"not JSON", "{\"objects\": [", "test.scene.json: not valid JSON"},
    {"top level", "[1]", "expected a JSON object at the top, got an array"},
    {"unknown top key", R"({"objcts": []})", "unknown key 'objcts' (at /objcts)"},
    {"unknown component", objects(R"({"name": "A", "components": [{"type": "Nope"}]})"),
     "object 'A', component 'Nope': unknown component 'Nope' (at /objects/0/components/0/type)"},
    {"unknown field", probe(R"({"cuont": 1})"),
     "object 'Level/Gun', component 'Probe', field 'cuont': 'Probe' has no field 'cuont' (it has: "
     "count, speed"},
    {"wrong type", probe(R"({"count": "three"})"),
     "object 'Level/Gun', component 'Probe', field 'count': expected an integer, got a string "
     "(at /objects/0/children/0/components/0/fields/count)"},
    {"int out of range", probe(R"({"count": 4294967296})"),
     "expected an integer that fits in 32 bits"},
    {"int past 64 bits signed", probe(R"({"count": 18446744073709551615})"),
     "expected an integer that fits in 32 bits"},
    {"float past float range", probe(R"({"speed": 1e39})"),
     "field 'speed': expected a number within float range, got a number"},
    {"vector past float range", probe(R"({"offset": [1, -1e39, 2]})"),
     "field 'offset': expected a 3D vector [x, y, z], got an array"},
    {"float argument past float range",
     objects(
         R"({"name": "B", "components": [{"type": "Probe"}, {"type": "Clicker", "fields": {"onClick": [{"target": "B", "component": "Probe", "op": "SetSpeed", "arg": 1e39}]}}]})"),
     "operation 'SetSpeed' of 'Probe' takes a float argument within float range, got a number"},
    {"bad colour", probe(R"({"tint": "#12345"})"), "field 'tint': expected a colour"},
    {"bad vector", probe(R"({"offset": [1, 2]})"),
     "field 'offset': expected a 3D vector [x, y, z], got an array"},
    {"zero quaternion", probe(R"({"turn": [0, 0, 0, 0]})"), "quaternion of length 0"},
    {"bad enum", probe(R"({"mode": "Sideways"})"),
     "expected one of Mode (Off, On, Auto), got \"Sideways\""},
    {"enum number of no value", probe(R"({"mode": 7})"),
     "expected one of Mode (Off, On, Auto), got 7"},
    {"missing object", probe(R"({"target": "Level/Nobody"})"),
     "field 'target': there is no object 'Level/Nobody' in the scene (at "
     "/objects/0/children/0/components/0/fields/target)"},
    {"missing component", probe(R"({"partner": "Level"})"),
     "field 'partner': object 'Level' has no Probe component"},
    {"missing template", probe(R"({"spawn": "Ghost"})"),
     "field 'spawn': template 'Ghost' does not exist"},
    {"nested record field", probe(R"({"groups": [{"entries": [{"object": 5}]}]})"),
     "field 'groups.entries.object': expected an object path, got an integer "
     "(at /objects/0/children/0/components/0/fields/groups/0/entries/0/object)"},
    {"record field name", probe(R"({"groups": [{"nmae": "x"}]})"), "'Group' has no field 'nmae'"},
    {"unknown operation",
     objects(
         R"({"name": "B", "components": [{"type": "Clicker", "fields": {"onClick": [{"target": "B", "component": "Probe", "op": "Jump"}]}}]})"),
     "component 'Probe' has no operation 'Jump' (at /objects/0/components/0/fields/onClick/0/op)"},
    {"wrong argument",
     objects(
         R"({"name": "B", "components": [{"type": "Probe"}, {"type": "Clicker", "fields": {"onClick": [{"target": "B", "component": "Probe", "op": "Add", "arg": "x"}]}}]})"),
     "operation 'Add' of 'Probe' takes an int argument, got a string"},
    {"argument past 64 bits signed",
     objects(R"({"name": "B", "components": [{"type": "Probe"}, {"type": "Clicker",
       "fields": {"onClick": [
         {"target": "B", "component": "Probe", "op": "Add", "arg": 18446744073709551615}]}}]})"),
     "operation 'Add' of 'Probe' takes an int argument, got an integer"},
    {"binding target has no such component",
     R"({"objects": [{"name": "B", "components": [{"type": "Clicker"}]}],
         "bindings": [{"object": "B", "component": "Clicker", "field": "onClick",
                       "calls": [{"target": "B", "component": "Probe", "op": "Bump"}]}]})",
     "object 'B', component 'Clicker', field 'onClick': object 'B' has no Probe component (at "
     "/bindings/0/calls/0)"},
    {"binding list that is not one",
     R"({"objects": [{"name": "B", "components": [{"type": "Probe"}]}],
         "bindings": [{"object": "B", "component": "Probe", "field": "count", "calls": []}]})",
     "'Probe' has no binding list 'count'"},
    {"missing template copy", objects(R"({"name": "E", "template": "Enemy"})"),
     "object 'E': template 'Enemy' does not exist (at /objects/0/template)"},
    {"missing template file", R"({"templates": ["nowhere.template.json"], "objects": []})",
     "nowhere.template.json: the file does not exist"},
    {"keep below the root", objects(R"({"name": "A", "children": [{"name": "B", "keep": true}]})"),
     "only a root object of a scene can be kept across loads"},
    {"layer", objects(R"({"name": "A", "layer": 40})"), "expected a layer in 0..31"},
    {"too deep", std::string(600, '[') + std::string(600, ']'), "nested deeper than 512 levels"},
    // The parse stops at the break, before the depth: the depth is still what is reported.
    {"too deep past a syntax error", R"({"objects": [ , )" + std::string(600, '['),
     "nested deeper than 512 levels"},
    {"unknown settings", R"({"settings": {"sky": {}}, "objects": []})",
     "unknown settings block 'sky'"},
};

// Each row gets its own fixture, and so its own registry with the test types in it.
class SceneErrors : public ::testing::TestWithParam<BrokenCase> {
 protected:
  SceneErrors() { registerTestTypes(reg); }
  Registry reg;
};

// Looks at the first problem only; a broken text may lead to others after it.
TEST_P(SceneErrors, NamesFileObjectComponentFieldAndWhatWasExpected) {
  const BrokenCase& c = GetParam();
  Engine engine;
  SceneLoad load = loadText(engine, reg, c.text);
  // Must stop the test here, because the next check reads problems[0].
  ASSERT_FALSE(load.ok()) << c.what;
  // A search rather than a comparison, so a row can give just the part of the line it is about.
  EXPECT_NE(load.problems[0].text().find(c.expected), std::string::npos)
      << c.what << "\n got: " << joinProblems(load.problems);
  // Some rows fail at a reference or a binding, in a scene whose objects are otherwise well
  // formed, so this also covers objects that could have been made before the error was found.
  EXPECT_EQ(engine.objectCount(), 0u) << "a failed load leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(Table, SceneErrors, ::testing::ValuesIn(kBroken));

// A listed path that names no file the loader can read says why; a pipe is not waited on.
TEST(SceneLimits, ATemplatePathThatIsNoPlainFileSaysWhy) {
  Registry reg;
  registerTestTypes(reg);
  TempFolder files;
  // 200 spaces and "{}" make 202 bytes, valid JSON but over the limit of 100 set below.
  files.write("big.template.json", std::string(200, ' ') + "{}");
  std::filesystem::create_directory(files.path() / "folder.template.json");
  // Opening a pipe for reading normally blocks until something opens it for writing. Nothing does
  // here, so a loader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((files.path() / "pipe.template.json").c_str(), 0600), 0);
  LoadOptions options;
  // The scene texts built below are under 60 characters, so the big template is the one input over
  // this limit.
  options.limits.maxFileBytes = 100;
  const std::pair<const char*, const char*> cases[] = {
      {"big.template.json", "big.template.json: the file is 202 bytes, more than the 100 allowed"},
      {"folder.template.json", "folder.template.json: the file does not exist"},
      {"pipe.template.json", "pipe.template.json: the file does not exist"},
      {"none.template.json", "none.template.json: the file does not exist"},
  };
  // Each path is listed as the only template of an otherwise empty scene, so the single problem
  // expected must come from that path.
  for (const auto& [file, expected] : cases) {
    Engine engine;
    SceneLoad load =
        loadText(engine, reg, std::string(R"({"templates": [")") + file + R"("], "objects": []})",
                 files.path(), options);
    ASSERT_EQ(load.problems.size(), 1u) << file;
    EXPECT_NE(load.problems[0].text().find(expected), std::string::npos) << load.problems[0].text();
  }
}

TEST(SceneLimits, TheDepthLimitCountsTheOutermostValueAsTheFirstLevel) {
  Registry reg;
  registerTestTypes(reg);
  Engine engine;
  // The outer object is level 1, so n arrays reach level n + 1.
  auto nested = [](int arrays) {
    return R"({"objects": )" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
  };
  // 511 arrays reach level 512, which is still allowed. The load fails all the same, since an
  // array is no scene object, so the test can only check that depth is not the reason.
  SceneLoad within = loadText(engine, reg, nested(511));
  ASSERT_FALSE(within.ok());
  EXPECT_EQ(joinProblems(within.problems).find("nested deeper"), std::string::npos)
      << joinProblems(within.problems);
  // 512 arrays reach level 513, one too many, and the depth is then the only problem reported.
  SceneLoad deeper = loadText(engine, reg, nested(512));
  ASSERT_EQ(deeper.problems.size(), 1u);
  EXPECT_NE(deeper.problems[0].text().find("nested deeper than 512 levels"), std::string::npos);
}

TEST(SceneLimits, LongArraysAndTooManyObjectsAreRefused) {
  Registry reg;
  registerTestTypes(reg);
  Engine engine;
  LoadOptions options;
  // Both limits hold for both loads below, so each text is chosen to break just one of them.
  options.limits.maxArray = 3;
  options.limits.maxObjects = 2;
  // Level and Gun are 2 objects, which is allowed; the 4 numbers exceed the 3 elements an array
  // may have.
  SceneLoad arrays = loadText(engine, reg, probe(R"({"numbers": [1, 2, 3, 4]})"), ".", options);
  ASSERT_FALSE(arrays.ok());
  EXPECT_NE(arrays.problems[0].text().find("an array of 4 elements is longer than the 3 allowed"),
            std::string::npos);
  // The list has 3 elements, which is allowed, but the third object is one more than the 2
  // permitted.
  SceneLoad many = loadText(engine, reg, objects(R"({"name": "A"}, {"name": "B"}, {"name": "C"})"),
                            ".", options);
  ASSERT_FALSE(many.ok());
  EXPECT_NE(many.problems[0].text().find("more than 2 objects"), std::string::npos);
}

// Damaged copies of a good scene must fail cleanly (or load), never crash; the fuzz targets
// explore this further.
TEST(SceneLimits, DamagedFilesNeverCrashTheLoader) {
  Registry reg;
  registerTestTypes(reg);
  // References to both objects and records inside records give the damage more kinds of loader
  // code to reach.
  const std::string good = probe(
      R"({"count": 3, "target": "Level", "groups": [{"entries": [{"object": "Level/Gun"}]}]})");
  Engine engine;
  // The undamaged text has to load, or every round would only repeat the same early failure.
  ASSERT_TRUE(loadText(engine, reg, good).ok());
  // A fixed seed gives the same 300 texts on every run, so a crash can be repeated.
  std::uint32_t seed = 7;
  for (int round = 0; round < 300; ++round) {
    std::string bad = good;
    // Unsigned arithmetic wraps at 2^32 by definition, so the overflow here is intended and gives
    // the same value everywhere.
    seed = seed * 1664525u + 1013904223u;
    // Every third round cuts the text to between 0 and size - 1 characters. The others overwrite
    // one byte with the top 8 bits of the seed, which may be any value, including zero or a byte
    // that is not valid UTF-8.
    if (round % 3 == 0) bad.resize(seed % bad.size());
    else bad[seed % bad.size()] = static_cast<char>(seed >> 24);
    Engine scratch;
    // The result is ignored because some damage, such as a changed digit, still leaves a scene
    // that loads.
    loadText(scratch, reg, bad);
  }
}

}  // namespace
