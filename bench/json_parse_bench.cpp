// Scene-file parsing time against file size: a long array of small objects is the shape that
// once made the depth check quadratic; the time per byte should stay flat from 10 kB to 16 MB.
// BM_ParseSceneJson is the JSON library's parse (the writers' and the build list's), and
// BM_ParseSceneTree the loader's own reader of scene and template files. BM_ParseGameplayFiles
// reads the shipped gameplay scene and every template it lists, as a run's start does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/internal/load_context.h"
#include "platform/scene/scene_loader.h"

namespace {

std::string arrayOfObjects(std::size_t bytes) {
  const std::string item = R"({"name": "Crate", "position": [1.5, 0, -2.25], "tag": "prop"},)";
  std::string text = R"({"objects": [)";
  text.reserve(bytes + item.size() + 4);
  while (text.size() + item.size() < bytes) text += item;
  text += R"({"name": "Last"}]})";
  return text;
}

void BM_ParseSceneJson(benchmark::State& state) {
  const std::string text = arrayOfObjects(static_cast<std::size_t>(state.range(0)));
  platform::SceneLimits limits;
  for (auto _ : state) {
    nlohmann::json doc;
    std::vector<platform::SceneProblem> problems;
    bool ok = platform::scene_internal::parseJson(text, "bench.scene.json", limits, doc, problems);
    if (!ok) state.SkipWithError("the text did not parse");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneJson)
    ->Arg(10 << 10)
    ->Arg(1 << 20)
    ->Arg((16 << 20) - 64)
    ->Unit(benchmark::kMillisecond);

void BM_ParseSceneTree(benchmark::State& state) {
  const std::string text = arrayOfObjects(static_cast<std::size_t>(state.range(0)));
  platform::SceneLimits limits;
  for (auto _ : state) {
    std::vector<platform::SceneProblem> problems;
    auto tree = platform::scene_internal::parseJsonTree(text, "bench.scene.json", limits, problems);
    if (!tree) state.SkipWithError("the text did not parse");
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneTree)
    ->Arg(10 << 10)
    ->Arg(1 << 20)
    ->Arg((16 << 20) - 64)
    ->Unit(benchmark::kMillisecond);

// The gameplay scene's text and its templates' (the paths its "templates" list gives).
std::vector<std::string> gameplayFiles() {
  namespace fs = std::filesystem;
  const fs::path scene = fs::path(SNIPER_ASSETS) / "scenes" / "demo_bank_01_QV38.scene.json";
  platform::SceneLimits limits;
  std::vector<platform::SceneProblem> problems;
  std::vector<std::string> texts(1);
  if (!platform::scene_internal::readFileText(scene, limits, texts[0], problems)) return {};
  auto tree = platform::scene_internal::parseJsonTree(texts[0], scene.string(), limits, problems);
  const auto* list = tree ? tree->root().find("templates") : nullptr;
  if (!list) return {};
  for (const auto& path : list->elements()) {
    std::string text;
    if (!platform::scene_internal::readFileText(scene.parent_path() / path.str(), limits, text,
                                                problems))
      return {};
    texts.push_back(std::move(text));
  }
  return texts;
}

void BM_ParseGameplayFiles(benchmark::State& state) {
  const std::vector<std::string> texts = gameplayFiles();
  if (texts.empty()) {
    state.SkipWithError("the gameplay scene's files could not be read");
    return;
  }
  platform::SceneLimits limits;
  std::int64_t bytes = 0;
  for (const std::string& text : texts) bytes += static_cast<std::int64_t>(text.size());
  std::vector<std::shared_ptr<const platform::scene_internal::JsonTree>> trees;
  for (auto _ : state) {
    // Each parse takes its text, and a run keeps its trees: the copies are made and the last
    // round's trees dropped outside the timing.
    state.PauseTiming();
    std::vector<std::string> copies = texts;
    trees.clear();
    state.ResumeTiming();
    for (std::string& text : copies) {
      std::vector<platform::SceneProblem> problems;
      trees.push_back(
          platform::scene_internal::parseJsonTree(std::move(text), "bench.json", limits, problems));
      if (!trees.back()) state.SkipWithError("a file did not parse");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ParseGameplayFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
