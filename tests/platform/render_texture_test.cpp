// A texture whose pixels the program works out: made on the first read only, and never of
// another size than the texture says.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

using platform::Texture;

namespace {

// The maker captures the counter by reference, so every run of it shows up in the test.
TEST(Texture, MadePixelsAreWorkedOutOnTheFirstReadAndOnlyThen) {
  int made = 0;
  // 2 x 1 pixels at 4 bytes each need the 8 bytes this maker returns.
  Texture t("Ring", 2, 1, Texture::PixelMaker([&made] {
              ++made;
              return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
            }));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.height(), 1);
  EXPECT_EQ(made, 0) << "nothing read the pixels yet";
  EXPECT_EQ(t.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Another read after the one above; the count of 1 below shows that it reuses the stored bytes.
  EXPECT_EQ(t.pixels().size(), 8u);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(t.version(), 1u);
}

TEST(Texture, MadePixelsOfTheWrongSizeReadAsTransparentAndAssignReplacesThem) {
  // 2 x 2 pixels need 16 bytes and the maker gives 3, so its result is dropped whole and 16 zeros
  // are read instead.
  Texture wrong("Ring", 2, 2, Texture::PixelMaker([] { return std::vector<std::uint8_t>(3, 9); }));
  EXPECT_EQ(wrong.pixels(), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(wrong.width(), 2);

  bool made = false;
  Texture replaced("Ring", 2, 2, Texture::PixelMaker([&made] {
                     made = true;
                     return std::vector<std::uint8_t>(16, 1);
                   }));
  // The picture given here also changes the size, from 2 x 2 to 1 x 1.
  ASSERT_TRUE(replaced.assign(1, 1, {7, 7, 7, 7}));
  EXPECT_EQ(replaced.pixels(), (std::vector<std::uint8_t>{7, 7, 7, 7}));
  EXPECT_FALSE(made) << "a picture given before the first read wins";

  // A width of 0 needs 0 bytes, so an empty result has the right size.
  Texture none("Ring", 0, 4, Texture::PixelMaker([] { return std::vector<std::uint8_t>{}; }));
  EXPECT_EQ(none.width(), 0);
  EXPECT_TRUE(none.pixels().empty());
}

}  // namespace
