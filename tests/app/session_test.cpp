// A session is told whether it plays in a window: a person at a real-clock window gets links
// opened in the browser, every scripted run (headless, fixed-step window, replay) only records
// them, and the run's first log line names where it played.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/demo_scene.h"
#include "app/session.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SessionTest, LinksOpenForRealOnlyAtARealClockWindow) {
  struct Case {
    bool window, fixedStep;
    bool opensLinks, waitsForPictures;
    const char* startLine;
  };
  const Case cases[] = {
      {false, false, false, true, "), headless, scene"},
      {true, true, false, true, "), window, scene"},
      {true, false, true, false, "), window, scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << ", fixed step " << c.fixedStep);
    testsupport::TempFolder folder{"sniper-session"};
    sniper::RunOptions o;
    o.headless = !c.window;
    o.fixedStep = c.fixedStep;
    o.dataDir = (folder.path() / "data").string();
    sniper::Session session;
    std::ostringstream out, err;
    ASSERT_EQ(sniper::openSession(
                  o, [](platform::Engine& e) { sniper::addCodeDemoScene(e); }, c.window, session,
                  out, err),
              0)
        << err.str();
    const platform::EngineOptions& eo = session.engine->options();
    EXPECT_EQ(eo.openUrlsForReal, c.opensLinks);
    EXPECT_EQ(eo.headless, c.waitsForPictures);
    session.engine.reset();
    EXPECT_NE(fileText(folder.path() / "data" / "sniper.log").find(c.startLine), std::string::npos);
  }
}

}  // namespace
