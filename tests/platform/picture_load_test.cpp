/*
 * Writes real picture files, good and bad, into a temporary folder and checks how the engine's
 * picture module loads them. A load returns a handle at once; stepping the engine is what
 * completes it, with either a texture or an error text. By default one step is enough, while with
 * waiting turned off a test has to keep stepping. The last tests cover scene textures named by
 * path and an engine destroyed with loads outstanding.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/picture/pictures.h"
#include "platform/platform_components.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_folder.h"

using namespace platform;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class PicturesTest : public ::testing::Test {
 protected:
  // Makes the files first and only then points the picture module at their folder.
  PicturesTest() {
    fs::create_directories(dir / "GameA");
    // Three by two pixels of four bytes each, 24 in all, with a row stride of 12. The values
    // differ so that swapped rows or channels would show.
    std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       9,   9, 9, 9,   1, 2,   3, 4,   5, 6, 7,   8};
    stbi_write_png((dir / "GameA/splash.png").c_str(), 3, 2, 4, rgba.data(), 3 * 4);
    std::vector<unsigned char> wide(5000 * 4, 128);
    stbi_write_png((dir / "wide.png").c_str(), 5000, 1, 4, wide.data(), 5000 * 4);
    // Forty bytes hold the PNG signature (8) and the whole header chunk (25), so the size can be
    // read but the pixels are missing.
    writeBytes("truncated.png", readBytes(dir / "GameA/splash.png", 40));
    writeBytes("notes.jpg", "hello, this is not a picture");
    std::ofstream(dir / "huge.png").put('\x89');
    // One byte over the limit: 16 x 1048576 + 1 = 16777217.
    fs::resize_file(dir / "huge.png", (16u << 20) + 1);  // sparse: no disk or memory used
    pictures().setFolder(dir);
  }
  // If the file is shorter than n, the rest of the string stays NUL.
  static std::string readBytes(const fs::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s;
  }
  void writeBytes(const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  Pictures& pictures() { return engine.module<Pictures>(); }

  // Declared before the engine, so the engine is destroyed while the folder object still lives.
  testsupport::TempFolder folder{"sniper-pictures"};
  fs::path dir = folder.path();
  Engine engine;
};

TEST_F(PicturesTest, APictureLoadsIntoATextureAtTheNextFrameStart) {
  PictureHandle load = pictures().load("GameA/splash.png");
  EXPECT_FALSE(load->isDone()) << "never completes inside the frame that asked";
  engine.step(kFrame);
  ASSERT_TRUE(load->isDone());
  ASSERT_FALSE(load->failed()) << load->error();
  const Texture& t = *load->texture();
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.name(), "GameA/splash.png");
  ASSERT_EQ(t.pixels().size(), 24u);
  // Row 1, column 1 is pixel 1 * 3 + 1 = 4, so its blue byte is at 4 * 4 + 2 = 18.
  EXPECT_EQ(t.pixels()[4 * 4 + 2], 3) << "second row, second pixel, blue";
}

TEST_F(PicturesTest, BadFilesGiveTheirErrorTextAndNoTexture) {
  struct Case {
    const char* path;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"GameA/missing.jpg", "picture 'GameA/missing.jpg' not found"},
      {"truncated.png", "picture 'truncated.png' is broken"},
      {"huge.png", "picture 'huge.png' is 16777217 bytes, over the limit of 16777216 bytes"},
      {"wide.png", "picture 'wide.png' is 5000x1 pixels, over the limit of 4096x4096"},
      {"notes.jpg", "picture 'notes.jpg' is not a PNG or JPEG picture"},
      {"GameA", "picture 'GameA' is not a file"},
      {"../escape.png", "is not a plain path inside the picture folder"},
      {"/UserSplash.jpg", "is not a plain path inside the picture folder"},
      {"GameA//splash.png", "is not a plain path inside the picture folder"},
  };
  std::vector<PictureHandle> loads;
  // Every load is asked for before the single step, so good handling of one failure must not hold
  // up the others.
  for (const Case& c : cases) loads.push_back(pictures().load(c.path));
  engine.step(kFrame);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(loads[i]->isDone()) << cases[i].path;
    EXPECT_TRUE(loads[i]->failed()) << cases[i].path;
    EXPECT_EQ(loads[i]->texture(), nullptr);
    // A substring match, because the plain-path cases list only the end of their message.
    EXPECT_THAT(loads[i]->error(), HasSubstr(cases[i].error));
  }
  EXPECT_EQ(pictures().pending(), 0u);
}

TEST_F(PicturesTest, WithoutWaitingALoadCompletesOnSomeLaterFrame) {
  pictures().setWaitForCompletion(false);
  PictureHandle load = pictures().load("GameA/splash.png");
  // Bounded, so a load that never completes fails the test and does not hang it; the short sleep
  // gives background work time to run.
  for (int frame = 0; frame < 5000 && !load->isDone(); ++frame) {
    engine.step(kFrame);
    if (!load->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed()) << load->error();
}

TEST_F(PicturesTest, ASceneTextureOutsideTheAssetsFolderIsRefused) {
  Registry reg;
  registerPlatformComponents(reg);
  engine.log().startCapture();
  // The first path names a file that exists inside the assets folder, yet is refused for being
  // absolute; the second climbs out of it.
  for (const std::string& name : {(dir / "wide.png").string(), std::string("../wide.png")}) {
    SCOPED_TRACE(name);
    SceneLoad load = loadSceneText(engine, reg, R"({"settings": {"materials": {"list": [
        {"name": "M", "mainTexture": ")" + name + R"("}]}}, "objects": []})",
                                   "t.scene.json", dir);
    EXPECT_FALSE(load.ok());
  }
  int refusals = 0;
  for (const auto& line : engine.log().captured())
    refusals += line.text.find("is not a plain path inside the assets folder") != std::string::npos;
  EXPECT_EQ(refusals, 2);
}

TEST_F(PicturesTest, ShuttingDownWithLoadsInFlightIsSafe) {
  // Held by pointer so the test can destroy it at a chosen moment: no step has run, so none of the
  // twenty loads has been completed by a frame.
  auto early = std::make_unique<Engine>();
  early->module<Pictures>().setFolder(dir);
  early->module<Pictures>().setWaitForCompletion(false);
  for (int i = 0; i < 20; ++i) early->module<Pictures>().load("GameA/splash.png");
  early.reset();
}

}  // namespace
