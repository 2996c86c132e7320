/*
 * Sends each message to stderr, the log file and the registered sinks, holding one mutex so that
 * lines from different threads don't interleave. All of it shares the single LogState behind
 * State(), created on first use. LogCapture is itself a sink, registered for as long as the object
 * lives.
 */
#include "engine/log/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/log/line_file.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LineFile file;
  LogLevel console = LogLevel::Info;
  std::map<int, std::function<void(LogLevel, std::string_view)>> sinks;
  int next_sink = 1;
  // Atomic because it is counted, read and reset without the mutex.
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

// Errors count even when the console level hides them. Sinks run with the mutex held, so a sink
// must not call back into Write, AddSink or RemoveSink.
void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (level == LogLevel::Error) s.errors++;
  std::lock_guard lock(s.mutex);
  if (level >= s.console) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (s.file.isOpen()) {
    // Whole lines only: a line that cannot be written (a full disk) is left out.
    std::string line = std::string("[") + LevelName(level) + "] ";
    line.append(message);
    s.file.Append(line);
  }
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

std::string Log::Quote(std::string_view outside, size_t max_chars) {
  std::string out = "\"";
  for (char c : outside.substr(0, max_chars)) {
    auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f) ? c : '?';
  }
  out += '"';
  if (outside.size() > max_chars) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(outside.size()) + " bytes)";
  }
  return out;
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Closing first lets an empty path simply turn file logging off. A failed open is printed
  // directly, since Write would lock the mutex already held here.
  s.file.Close();
  if (!path.empty() && !s.file.Open(path))
    std::fprintf(stderr, "[error] cannot open the log file %s\n", path.c_str());
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().console = level;
}

int Log::AddSink(std::function<void(LogLevel, std::string_view)> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, and the map calls sinks in the order they were added.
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
  // The sink holds this object's address, so the destructor has to remove it.
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

// Here the level is a minimum, while Count matches it exactly.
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
