// Scene-file parsing time against file size: a long array of small objects is the shape that
// once made the depth check quadratic; the time per byte should stay flat from 10 kB to 16 MB.
// BM_ParseSceneJson is the JSON library's parse (the writers' and the build list's), and
// BM_ParseSceneTree the loader's own reader of scene and template files.
#include <benchmark/benchmark.h>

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

}  // namespace
