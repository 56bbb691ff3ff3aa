/*
 * Keeps one flock() alive through an owned descriptor: take() opens and locks the file, and
 * release(), which the destructor, move assignment and each new take() also run, closes it. An fd_
 * of -1 means nothing is held.
 */
#include "platform/app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::~DataFolderLock() { release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void DataFolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
  fd_ = -1;
}

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& folder,
                                            const ProductNames& product, std::string& why) {
  release();
  const std::filesystem::path file = folder / product.folderWith(".lock");
  // O_CLOEXEC keeps the descriptor out of programs the game starts: an inherited copy would hold
  // the lock after the game closed its own. O_NOFOLLOW makes the open fail on a symbolic link.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = "cannot open " + file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first, since close() may change errno.
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldByAnother;
    why = "cannot lock " + file.string() + ": " + std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

}  // namespace platform
