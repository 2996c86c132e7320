/*
 * Converts the int preferences between a map and JSON text, and replaces a file on disk in one
 * step. Parsing is strict about the whole text but lenient about single entries, and the writer
 * knows nothing of JSON, so the caller joins the two.
 */
#include "platform/bridge/java_prefs_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/json.h"

namespace platform {

bool ParseJavaPrefs(std::string_view text, JavaPrefs& out, std::string& error,
                    std::vector<std::string>& skipped) {
  std::optional<engine::JsonDocument> doc =
      engine::JsonDocument::Parse(text, "java_prefs.json", {.quiet = true});
  if (!doc) {
    error = "not valid JSON";
    return false;
  }
  engine::JsonValue root = doc->root();
  if (!root.isObject()) {
    error = "the top level is not an object";
    return false;
  }
  static_assert(sizeof(int) == sizeof(int32_t));
  JavaPrefs prefs;
  for (const std::string& key : root.keys()) {
    // Gives no value for anything an int cannot hold, such as 1.5, a text, or 5000000000, which is
    // above 2147483647.
    std::optional<int> value = root[key].Peek<int>();
    if (!value) {
      skipped.push_back(key);
      continue;
    }
    prefs[key] = *value;
  }
  // Assigned only at the end, so a failed parse leaves `out` as it was.
  out = std::move(prefs);
  return true;
}

std::string FormatJavaPrefs(const JavaPrefs& prefs) {
  // Starting from an object makes an empty map print as {}; a default json value would print null,
  // which ParseJavaPrefs() refuses.
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : prefs) root[key] = value;
  // The replace handler substitutes invalid UTF-8 in a key, where the default handler would throw.
  return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  // Same folder, hence same file system, which rename() needs.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    // write() may take only part of the text, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  // Saved now because close() may overwrite errno.
  int sync_errno = errno;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    error = std::string("cannot flush ") + tmp + ": " + std::strerror(synced ? errno : sync_errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = std::string("cannot replace ") + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
