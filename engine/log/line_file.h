#pragma once
// A text file that grows by whole lines, for the app's logs (log.txt,
// analytics.jsonl): a line is written whole or not at all. When a write fails
// partway (a full disk), the file is cut back to where the line began; and a
// file left ending inside a line (a run cut off before this fix, or a cut that
// itself failed) gets its newline before the next line, so no line is ever
// glued onto a broken one.
//
//   engine::LineFile file;
//   if (file.Open(path)) file.Append("{\"time\":0}");
#include <string>
#include <string_view>

namespace engine {

class LineFile {
 public:
  LineFile() = default;
  ~LineFile() { Close(); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Opens (or creates) the file for appending; false, with errno set, when it cannot be.
  bool Open(const std::string& path);
  void Close();
  bool isOpen() const { return fd_ >= 0; }

  // Appends `line` and a newline; false, with errno set, when it could not be written (then
  // nothing of it stays in the file).
  bool Append(std::string_view line);

  // For tests: the disk has room for `bytes` more bytes of every LineFile's writes, then a
  // write is cut short and fails as a full disk's does (ENOSPC); -1 (the default): the disk
  // has room.
  static void SetDiskRoomForTesting(long bytes);

 private:
  int fd_ = -1;
  bool unfinished_ = false;  // the file ends inside a line
};

}  // namespace engine
