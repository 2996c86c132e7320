/*
 * Reads a whole regular file into memory under a hard size cap and turns each failure into a
 * FileText with an error and a message. ReadFile opens the path, checks type and size on the open
 * descriptor, then reads to the end in a growing buffer. Failures leave through Fail, which also
 * decides whether to log, and Fd closes the descriptor on whichever return is taken.
 */
#include "engine/assets/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/log.h"

namespace engine {
namespace {

// Sole owner of a descriptor; copying is off because two owners would close it twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText Fail(const std::string& path, FileError error, std::string reason, OnFileError on_error) {
  FileText out;
  out.error = error;
  out.message = path + ": " + reason;
  if (on_error == OnFileError::Log) Log::Error(out.message);
  return out;
}

}  // namespace

FileText ReadFile(const std::string& path, size_t max_bytes, OnFileError on_error) {
  if (path.empty()) return Fail("(no path)", FileError::Missing, "no file named", on_error);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Saved at once, since later calls may overwrite errno.
    int e = errno;
    if (e == ENOENT || e == ENOTDIR)
      return Fail(path, FileError::Missing, "does not exist", on_error);
    return Fail(path, FileError::Unreadable,
                std::string("cannot be opened (") + std::strerror(e) + ")", on_error);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    return Fail(path, FileError::Unreadable,
                std::string("cannot be read (") + std::strerror(errno) + ")", on_error);
  if (!S_ISREG(st.st_mode)) return Fail(path, FileError::NotAFile, "is not a file", on_error);
  auto too_large = [&] {
    return Fail(path, FileError::TooLarge,
                Log::Join("is larger than the limit of ", max_bytes, " bytes"), on_error);
  };
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) return too_large();

  FileText out;
  // The size may change under us: read until the end, never more than one byte past the cap.
  out.text.resize(std::min<size_t>(static_cast<size_t>(st.st_size), max_bytes) + 1);
  size_t used = 0;
  for (;;) {
    // The buffer is full but the end has not been seen, so it doubles up to one byte past the cap.
    // With a cap of 100 and a reported size of 10 it grows 11, 22, 44, 88, 101.
    if (used == out.text.size()) {
      if (used > max_bytes) return too_large();
      out.text.resize(std::min(out.text.size() * 2, max_bytes + 1));
    }
    ssize_t n = ::read(fd.get(), out.text.data() + used, out.text.size() - used);
    if (n < 0) {
      // A signal interrupted the call before any data arrived; try again.
      if (errno == EINTR) continue;
      return Fail(path, FileError::Unreadable,
                  std::string("cannot be read (") + std::strerror(errno) + ")", on_error);
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (used > max_bytes) return too_large();
  }
  out.text.resize(used);
  return out;
}

}  // namespace engine
