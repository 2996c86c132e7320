#include "engine/log/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace engine {
namespace {

std::atomic<long> g_room{-1};  // bytes the disk has room for; -1: no limit

ssize_t WriteSome(int fd, const void* data, size_t size) {
  long room = g_room.load();
  if (room < 0) return ::write(fd, data, size);
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  ssize_t n = ::write(fd, data, std::min(size, static_cast<size_t>(room)));
  if (n > 0) g_room.fetch_sub(n);
  return n;
}

}  // namespace

void LineFile::SetDiskRoomForTesting(long bytes) { g_room.store(bytes); }

bool LineFile::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  off_t end = ::lseek(fd_, 0, SEEK_END);
  char last = '\n';
  unfinished_ = end > 0 && ::pread(fd_, &last, 1, end - 1) == 1 && last != '\n';
  return true;
}

void LineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  unfinished_ = false;
}

bool LineFile::Append(std::string_view line) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  std::string record;
  record.reserve(line.size() + 2);
  if (unfinished_) record += '\n';
  record.append(line);
  record += '\n';
  const off_t start = ::lseek(fd_, 0, SEEK_END);
  size_t done = 0;
  while (done < record.size()) {
    ssize_t n = WriteSome(fd_, record.data() + done, record.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    int err = n < 0 ? errno : ENOSPC;
    // Nothing of this line stays: the file goes back to where the line began. Should even
    // that fail, the next line starts on a line of its own.
    if (done > 0 && (start < 0 || ::ftruncate(fd_, start) != 0)) unfinished_ = true;
    errno = err;
    return false;
  }
  unfinished_ = false;
  return true;
}

}  // namespace engine
