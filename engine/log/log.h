#pragma once
// Logging: levels, plain text to stderr and to log.txt in the data folder.
// Thread-safe. Tests can capture lines through a sink.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }

  // Streams every part of the message: Log::Errorf("level ", n, " has no tubes").
  template <typename... A>
  static void Infof(const A&... a) {
    Write(LogLevel::Info, Join(a...));
  }
  template <typename... A>
  static void Warningf(const A&... a) {
    Write(LogLevel::Warning, Join(a...));
  }
  template <typename... A>
  static void Errorf(const A&... a) {
    Write(LogLevel::Error, Join(a...));
  }
  template <typename... A>
  static std::string Join(const A&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
  }

  // Outside data (a stored value, a file's text, an outside client's answer) as a log
  // line quotes it: in double quotes, at most `max_chars` characters of it with anything
  // unprintable as '?', and past that "..." and the whole text's length, so that no stored
  // or read value can make a log line long.
  //   Log::Warningf("stored language code ", Log::Quote(code), " is not offered");
  static constexpr size_t kQuotedChars = 40;
  static std::string Quote(std::string_view outside, size_t max_chars = kQuotedChars);

  // Also writes to DIR/log.txt (appending); an empty string closes the file.
  static void SetFile(const std::string& path);
  // Lines below this level are not written to stderr (the file and sinks get all).
  static void SetConsoleLevel(LogLevel level);
  // Every line also goes to the sink; returns an id for RemoveSink.
  static int AddSink(std::function<void(LogLevel, std::string_view)> sink);
  static void RemoveSink(int id);
  // Errors written since start or the last reset (for --strict and tests).
  static int ErrorCount();
  static void ResetErrorCount();
};

// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level = LogLevel::Debug) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
