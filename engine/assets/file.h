#pragma once
// Bounded file reads: every read states the most it will take.
//
//   FileText f = ReadFile(ContentPath("games/x/content/levels.json"), 256 << 10);
//   if (!f) return Defaults();  // already logged: "<path>: does not exist"
//
// A missing, unreadable or oversized file (or a folder) is an error naming the
// path and the reason, logged unless the caller asks for quiet and logs its own.
// An oversized file is refused without reading more than one byte past the cap.
#include <cstddef>
#include <string>

namespace engine {

enum class FileError { None, Missing, NotAFile, TooLarge, Unreadable };

struct FileText {
  std::string text;
  FileError error = FileError::None;
  std::string message;  // "<path>: <reason>" when the read failed
  bool ok() const { return error == FileError::None; }
  explicit operator bool() const { return ok(); }
};

enum class OnFileError { Log, Quiet };

// Reads all of `path` (taken as given; see ContentPath for authored files).
FileText ReadFile(const std::string& path, size_t max_bytes,
                  OnFileError on_error = OnFileError::Log);

}  // namespace engine
