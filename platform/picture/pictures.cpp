/*
 * Runs picture loads through a queue to one worker thread and back. load() queues a job, work()
 * decodes it, and handOver() fills in the PictureLoad at a frame's start. The mutex guards the
 * queues, the counter and the stop flag; the waiting list has no lock and belongs to the main
 * thread.
 */
#include "platform/picture/pictures.h"

#include <algorithm>

#include "platform/app/safe_path.h"
#include "platform/engine/engine.h"

namespace platform {

Pictures::Pictures(Engine& engine)
    : EngineModule(engine), folder_(engine.options().assetsDir), wait_(engine.options().headless) {}

// Jobs not yet started are dropped, but one being decoded is finished before the join returns.
Pictures::~Pictures() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

PictureHandle Pictures::load(std::string_view relativePath) {
  auto load = std::make_shared<PictureLoad>();
  load->path_ = std::string(relativePath);
  waiting_.push_back(load);
  if (!isPlainRelativePath(relativePath)) {
    load->error_ = "picture '" + load->path_ + "' is not a plain path inside the picture folder";
    return load;
  }
  // Ids start at 1, so 0 keeps marking a load refused before it was queued.
  load->job_ = nextJob_++;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(
        Job{load->job_, folder_ / std::filesystem::path(load->path_), load->path_, limits_});
    ++inFlight_;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  wake_.notify_one();
  return load;
}

void Pictures::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Decoding runs unlocked so that load() and handOver() need not wait for it.
    lock.unlock();
    DecodedPicture picture = readPicture(job.file, job.limits, job.where);
    lock.lock();
    results_.push_back(Result{job.id, std::move(picture)});
    // Lowered under the same lock as the push, so zero means every result is ready to collect.
    --inFlight_;
    done_.notify_all();
  }
}

void Pictures::handOver(bool block) {
  std::vector<Result> ready;
  {
    std::unique_lock lock(mutex_);
    if (block) done_.wait(lock, [this] { return inFlight_ == 0; });
    ready.swap(results_);
  }
  for (Result& r : ready) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(),
                           [&](const auto& l) { return l->job_ == r.id; });
    if (it == waiting_.end()) continue;
    PictureLoad& load = **it;
    if (r.picture.error.empty())
      load.texture_ = std::make_shared<Texture>(load.path_, r.picture.width, r.picture.height,
                                                std::move(r.picture.pixels));
    else load.error_ = std::move(r.picture.error);
    load.done_ = true;
  }
  for (auto& l : waiting_)
    if (l->job_ == 0) l->done_ = true;
  std::erase_if(waiting_, [](const auto& l) { return l->done_; });
}

void Pictures::frameBegin() {
  if (!waiting_.empty()) handOver(wait_);
}

}  // namespace platform
