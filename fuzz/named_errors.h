#pragma once
// For fuzz targets of readers that log: every error line must start with the
// source name the reader was given. Call NamedErrors::Begin() at the start of
// each input and NamedErrors::Check() after reading it.
#include <string>
#include <string_view>

#include "engine/log/log.h"

class NamedErrors {
 public:
  static void Begin(const std::string& source) {
    static const bool setup = [] {
      engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(99));
      engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.rfind(Source(), 0) != 0) Unnamed() = true;
      });
      return true;
    }();
    (void)setup;
    Source() = source;
    Unnamed() = false;
  }
  // Stops the run at the first error line that does not name the source.
  static void Check() {
    if (Unnamed()) __builtin_trap();
  }

 private:
  static std::string& Source() {
    static std::string s;
    return s;
  }
  static bool& Unnamed() {
    static bool b = false;
    return b;
  }
};
