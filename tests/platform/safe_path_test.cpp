/*
 * Checks which names may be joined to a folder as a direct child: a table of names is run through
 * safeChildPath, which returns a path for an accepted name and no value for a refused one. A
 * separate test covers a folder written with a trailing slash.
 */
#include "platform/app/safe_path.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(SafePathTest, NamesFromStoredValues) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The names of 64 and 65 characters fix the length limit. "..." passes because just "." and ".."
  // have a meaning as path parts. The explicit length of 3 keeps the zero byte and what follows it
  // in the string.
  const Case cases[] = {
      {"slot1", true},
      {"Profile_2.sav", true},
      {"a-b.c_d", true},
      {".hidden", true},
      {"...", true},
      {std::string(64, 'x'), true},
      {"", false},
      {std::string(65, 'x'), false},
      {".", false},
      {"..", false},
      {"-rf", false},
      {"../etc", false},
      {"a/b", false},
      {"/etc/passwd", false},
      {"a\\b", false},
      {"slot 1", false},
      {"slot\n", false},
      {std::string("a\0b", 3), false},
      {"caf\xc3\xa9", false},
      {"~", false},
      {"$HOME", false},
      {"a:b", false},
      {"*", false},
  };
  const std::filesystem::path folder = "/data/sniper/saves";
  for (const Case& c : cases) {
    auto path = safeChildPath(folder, c.name);
    ASSERT_EQ(path.has_value(), c.ok) << '"' << c.name << '"';
    if (path) {
      EXPECT_EQ(*path, folder / c.name);
      // The parent must be the folder itself, so an accepted name adds exactly one level.
      EXPECT_EQ(path->parent_path(), folder);
    }
  }
}

TEST(SafePathTest, StaysInsideAFolderWithATrailingSlash) {
  auto path = safeChildPath("saves/", "slot1");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->string(), "saves/slot1");
}

}  // namespace
}  // namespace platform
