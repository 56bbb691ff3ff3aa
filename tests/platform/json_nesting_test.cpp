// The nesting check that runs on a JSON file's bytes before it is parsed.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_nesting.h"

namespace platform {
namespace {

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonNesting, CountsOnlyTheBracketsThatOpenValues) {
  struct Case {
    const char* what;
    std::string text;
    int maxDepth;
    bool within;
  };
  const Case cases[] = {
      {"at the limit", nested(4), 4, true},
      {"one past it", nested(5), 4, false},
      {"objects and arrays alike", R"({"a": [{"b": [1]}]})", 4, true},
      {"objects and arrays alike, one level short", R"({"a": [{"b": [1]}]})", 3, false},
      {"siblings do not add up", "[[1],[2],[3],[4],[5]]", 2, true},
      {"brackets in strings", R"(["[[[[[[", "{{{{"])", 1, true},
      {"escaped quotes stay in the string", R"(["\"[[[[", "\\"])", 1, true},
      {"brackets in comments", "// [[[[[[\n[/* {{{{{{ */1]", 1, true},
      {"an unterminated string", "[\"[[[[", 1, true},
      {"an unterminated comment", "[/* [[[[", 1, true},
      {"stray closers do not go below zero", "]]]][[", 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jsonNestingWithin(c.text, c.maxDepth, /*comments=*/true), c.within) << c.what;
}

TEST(JsonNesting, WithoutCommentsASlashIsJustACharacter) {
  EXPECT_FALSE(jsonNestingWithin("[0 // [\n]", 1, /*comments=*/false));
  EXPECT_TRUE(jsonNestingWithin("[0 // [\n]", 1, /*comments=*/true));
}

TEST(JsonNesting, AFileOfOnlyBracketsIsRefusedWithoutRecursion) {
  // Deep enough to overflow any recursive walk of a parsed value.
  EXPECT_FALSE(jsonNestingWithin(nested(5'000'000), 512, true));
}

}  // namespace
}  // namespace platform
