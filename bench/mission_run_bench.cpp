// A whole headless mission as a player's machine runs it, process start included: the program
// is started with the bot playing mission N from seed 1, and the game seconds it reports are
// divided by the wall seconds the process took ("game s/wall s"). Also the time from the start
// of the process to the end of a run of one frame ("start ms"), of the gameplay scene and of the
// small scene built in code.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  bool ok = false;
  double wallSeconds = 0;
  double gameSeconds = 0;
};

// Runs the program with `args`, its output to a file, and reads the game time it reports.
RunResult runProgram(const std::vector<std::string>& args) {
  ::setenv("SNIPER_ASSETS_DIR", SNIPER_ASSETS, 0);
  RunResult result;
  const fs::path folder =
      fs::temp_directory_path() / ("sniper-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path outFile = folder / "out.txt";
  std::vector<std::string> all = {SNIPER_PROGRAM, "run", "--headless", "--data-dir",
                                  (folder / "data").string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (spawned) ::waitpid(pid, &status, 0);
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);

  std::ifstream in(outFile);
  std::string line;
  // "Ran N frames in scene '...': X s of game time, ..."
  while (std::getline(in, line)) {
    const std::size_t colon = line.rfind("': ");
    if (line.rfind("Ran ", 0) == 0 && colon != std::string::npos)
      result.gameSeconds = std::strtod(line.c_str() + colon + 3, nullptr);
  }
  result.ok = spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.gameSeconds > 0;
  std::error_code ec;
  fs::remove_all(folder, ec);
  return result;
}

void BM_HeadlessMission(benchmark::State& state) {
  const std::string mission = std::to_string(state.range(0));
  double game = 0, wall = 0;
  for (auto _ : state) {
    RunResult r = runProgram({"--scene", "demo_bank_01_QV38", "--mission", mission, "--autoplay",
                              "--seed", "1", "--frames", "7200"});
    if (!r.ok) {
      state.SkipWithError("the run failed");
      return;
    }
    game += r.gameSeconds;
    wall += r.wallSeconds;
  }
  state.counters["game s/wall s"] = game / wall;
}
BENCHMARK(BM_HeadlessMission)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

// The gameplay scene, or the small scene built in code: the process's own start and exit with
// almost no scene to read.
void BM_HeadlessStart(benchmark::State& state, const char* scene) {
  double wall = 0;
  for (auto _ : state) {
    RunResult r = runProgram({"--scene", scene, "--frames", "1"});
    if (!r.ok) {
      state.SkipWithError("the run failed");
      return;
    }
    wall += r.wallSeconds;
  }
  state.counters["start ms"] = 1000 * wall / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_HeadlessStart, gameplay, "demo_bank_01_QV38")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_HeadlessStart, code_scene, "demo")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
