// Pictures: PNG and JPEG files from the assets folder, decoded into textures off the main
// thread.
//
// load() returns at once; a worker thread reads and decodes the file, and the result is handed
// over at the start of a frame (frameBegin), so a load is never seen to complete in the middle
// of a frame. With waitForCompletion on (the default in headless runs, for repeatable runs) each
// frame waits at its start for the loads asked before it, so a load always completes at the
// start of the next frame.
//
// A file is refused, with an error text naming it and what is wrong, when its path leaves the
// folder, it is missing or unreadable, larger than the byte limit, not a PNG or JPEG, larger
// than the pixel limit (read from its header before anything is decoded), or broken.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/module.h"
#include "platform/render/texture.h"

namespace platform {

struct PictureLimits {
  std::uintmax_t maxFileBytes = 16u << 20;
  int maxWidth = 4096;
  int maxHeight = 4096;
};

// The state of one load. Read it on the main thread; it changes only between frames.
class PictureLoad {
 public:
  // The path as asked for, relative to the folder.
  const std::string& path() const { return path_; }
  bool isDone() const { return done_; }
  // Done and failed: error() says why.
  bool failed() const { return done_ && texture_ == nullptr; }
  const std::string& error() const { return error_; }
  // Done and succeeded: the picture, named by its path.
  const TextureRef& texture() const { return texture_; }

 private:
  friend class Pictures;
  std::string path_;
  std::string error_;
  TextureRef texture_;
  std::uint64_t job_ = 0;
  bool done_ = false;
};

using PictureHandle = std::shared_ptr<const PictureLoad>;

// What decoding gives: RGBA8 pixels, or an error.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::string error;  // empty on success
};

// Decodes a PNG or JPEG held in memory, within `limits`. `where` names the source in errors.
// The core of the loader, public for tests and fuzzing.
DecodedPicture decodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                             std::string_view where);
// Reads and decodes a file, within `limits`.
DecodedPicture readPicture(const std::filesystem::path& file, const PictureLimits& limits,
                           std::string_view where);

class Pictures : public EngineModule {
 public:
  explicit Pictures(Engine& engine);
  ~Pictures() override;

  // The folder paths are relative to; the engine's assets folder to start with.
  const std::filesystem::path& folder() const { return folder_; }
  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const PictureLimits& limits() const { return limits_; }
  void setWaitForCompletion(bool on) { wait_ = on; }

  // Starts loading `relativePath` ("GameA/UserSplash.jpg": '/'-separated names, no empty, "."
  // or ".." parts). A path that cannot be inside the folder fails at the next frame start like
  // any other error.
  PictureHandle load(std::string_view relativePath);
  // Loads not yet handed over.
  std::size_t pending() const { return waiting_.size(); }

  void frameBegin() override;

 private:
  struct Job {
    std::uint64_t id;
    std::filesystem::path file;
    std::string where;
    PictureLimits limits;
  };
  struct Result {
    std::uint64_t id;
    DecodedPicture picture;
  };
  void work();
  void handOver(bool block);

  std::filesystem::path folder_;
  PictureLimits limits_;
  bool wait_;
  std::vector<std::shared_ptr<PictureLoad>> waiting_;
  std::uint64_t nextJob_ = 1;

  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job or the stop flag
  std::condition_variable done_;  // the main thread: a result
  std::deque<Job> jobs_;
  std::vector<Result> results_;
  std::size_t inFlight_ = 0;  // jobs queued or being decoded
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace platform
