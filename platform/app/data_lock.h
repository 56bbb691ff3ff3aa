// An advisory lock on a data folder, so that two copies of the game do not write one player's
// progress over each other. The lock is the open file "<folder>.lock" in the folder (the
// product's folder name), held with flock() for as long as the object lives; the system lets it go
// when the process ends, also when it is killed, so a crash never leaves the folder locked.
#pragma once

#include <filesystem>
#include <string>

#include "platform/app/product.h"

namespace platform {

class DataFolderLock {
 public:
  enum class Result { Taken, HeldByAnother, Failed };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock without waiting. `why` says what failed when the result is Failed.
  Result take(const std::filesystem::path& folder, const ProductNames& product, std::string& why);
  bool held() const { return fd_ >= 0; }

 private:
  void release();
  int fd_ = -1;
};

}  // namespace platform
