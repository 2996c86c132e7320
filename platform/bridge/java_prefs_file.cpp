#include "platform/bridge/java_prefs_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

bool ParseJavaPrefs(std::string_view text, JavaPrefs& out, std::string& error,
                    std::vector<std::string>& skipped) {
  using nlohmann::json;
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "the top level is not an object";
    return false;
  }
  JavaPrefs prefs;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const json& v = it.value();
    bool fits =
        v.is_number_integer() &&
        (v.is_number_unsigned()
             ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
             : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) {
      skipped.push_back(it.key());
      continue;
    }
    prefs[it.key()] = static_cast<int32_t>(v.get<int64_t>());
  }
  out = std::move(prefs);
  return true;
}

std::string FormatJavaPrefs(const JavaPrefs& prefs) {
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : prefs) root[key] = value;
  return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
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
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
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
