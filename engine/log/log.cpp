#include "engine/log/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  LogLevel console = LogLevel::Info;
  std::map<int, std::function<void(LogLevel, std::string_view)>> sinks;
  int next_sink = 1;
  std::atomic<int> errors{0};
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: logging works during exit
  return *state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (level == LogLevel::Error) s.errors++;
  std::lock_guard lock(s.mutex);
  if (level >= s.console) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(s.file);
  }
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().console = level;
}

int Log::AddSink(std::function<void(LogLevel, std::string_view)> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.next_sink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

int Log::ErrorCount() { return State().errors.load(); }
void Log::ResetErrorCount() { State().errors = 0; }

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const Line& l : lines_)
    if (l.level >= level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& l : lines_) n += l.level == level;
  return n;
}

}  // namespace engine
