/*
 * Runs a replay from start to finish: reads the file, makes a temporary data folder, turns the
 * recorded start into run options and hands them to the headless or window runner. The runner's
 * exit code is returned as it is, and a closing line is printed when it is 0.
 */
#include "app/replay/replay_command.h"

#include <stdlib.h>

#include <filesystem>
#include <ostream>

#include "app/build_info.h"
#include "app/replay/replay_file.h"

namespace sniper {

namespace {

// A fresh folder for the replay's progress and log, removed when the replay ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sniper-replay-XXXXXX").string();
    // mkdtemp fills in the X characters in place. On failure the path stays empty, which runReplay
    // tests for.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error code form is used so that a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int runReplay(const std::string& path, bool window, const SceneRegistrar& registerScenes,
              const Runner& windowRunner, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<ReplayFile> file = readReplayFile(path, error);
  if (!file) {
    err << "sniper: " << error << '\n';
    return 1;
  }
  // A different version only earns a warning; the replay is still played and checked.
  if (file->version != kBuildVersion)
    err << "sniper: this replay was recorded by sniper " << file->version << " (commit "
        << file->commit << "); this is sniper " << kBuildVersion
        << ", which may play it differently\n";

  ScratchFolder data;
  if (data.path().empty()) {
    err << "sniper: cannot make a folder for the replay's data\n";
    return 1;
  }
  RunOptions options;
  options.headless = !window;
  options.fixedStep = true;
  options.scene = file->scene;
  // The run is given the recorded number of frames, so it should stop where the recording did.
  options.frames = file->endFrame;
  options.seed = file->seed;
  options.autoplay = file->autoplay;
  options.mission = file->mission;
  options.dataDir = data.path();
  options.mute = true;
  // Points into the local file object, so it is valid only until this function returns.
  options.replay = &*file;
  int code = window ? windowRunner(options, registerScenes, out, err)
                    : runHeadless(options, registerScenes, out, err);
  if (code == 0)
    out << "The replay played as recorded: " << file->endFrame << " frames, "
        << file->checkpoints.size() << " checkpoints\n";
  return code;
}

}  // namespace sniper
