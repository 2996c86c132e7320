// Reading scripts: kept apart from running them, so the parser stands alone.
#include <cctype>
#include <sstream>

#include "engine/assets/file.h"
#include "engine/log/log.h"
#include "engine/testing/script.h"

namespace engine::testing {

// Turns a text script into a list of steps, one command to a line. Load reads the file, up to 1
// MiB, and passes its text to Parse, which first drops the steps and error of an earlier parse.
// Parse checks each command's operands as it reads them and stops at the first bad line. Both
// report failure by returning false with a message in error_; Parse prefixes its own with the
// source name and line number.
bool Script::Load(const std::string& path) {
  constexpr size_t kMaxScriptBytes = size_t{1} << 20;
  FileText file = ReadFile(path, kMaxScriptBytes, OnFileError::Quiet);
  if (file.error == FileError::TooLarge) {
    error_ = file.message;
    return false;
  }
  if (!file) {
    error_ = "cannot open script " + path;
    return false;
  }
  return Parse(file.text, path);
}

bool Script::Parse(const std::string& text, const std::string& source_name) {
  source_ = source_name;
  steps_.clear();
  error_.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The comment is cut before the words are read, so a '#' can't be part of a name either.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string cmd;
    // Blank and comment-only lines add no step but are still counted, so numbers match the source
    // text.
    if (!(words >> cmd)) continue;
    ScriptStep s;
    s.line = number;
    bool ok = true;
    if (cmd == "wait") {
      s.kind = ScriptStep::Wait;
      ok = static_cast<bool>(words >> s.seconds) && s.seconds >= 0 && s.seconds <= kMaxStepSeconds;
    } else if (cmd == "frames") {
      s.kind = ScriptStep::Frames;
      ok = static_cast<bool>(words >> s.frames) && s.frames >= 0;
    } else if (cmd == "tap") {
      s.kind = ScriptStep::Tap;
      ok = static_cast<bool>(words >> s.a.x >> s.a.y);
    } else if (cmd == "drag") {
      s.kind = ScriptStep::Drag;
      ok = static_cast<bool>(words >> s.a.x >> s.a.y >> s.b.x >> s.b.y >> s.seconds) &&
           s.seconds >= 0 && s.seconds <= kMaxStepSeconds;
    } else if (cmd == "down" || cmd == "up") {
      s.kind = cmd == "down" ? ScriptStep::Down : ScriptStep::Up;
      if (s.kind == ScriptStep::Down) ok = static_cast<bool>(words >> s.a.x >> s.a.y);
      // The button: 0 (left, when none is given) or 1 (right).
      std::string button;
      if (ok && (words >> button)) {
        ok = button == "0" || button == "1";
        s.button = button == "1" ? 1 : 0;
      }
    } else if (cmd == "move") {
      s.kind = ScriptStep::Move;
      ok = static_cast<bool>(words >> s.a.x >> s.a.y >> s.seconds) && s.seconds >= 0 &&
           s.seconds <= kMaxStepSeconds;
    } else if (cmd == "press" || cmd == "key" || cmd == "shot" || cmd == "expect-scene") {
      s.kind = cmd == "press"  ? ScriptStep::Press
               : cmd == "key"  ? ScriptStep::Key
               : cmd == "shot" ? ScriptStep::Shot
                               : ScriptStep::ExpectScene;
      // Takes the rest of the line, so inner spaces survive: "press Play Button" gives "Play
      // Button".
      std::getline(words >> std::ws, s.text);
      while (!s.text.empty() && std::isspace(static_cast<unsigned char>(s.text.back())))
        s.text.pop_back();
      ok = !s.text.empty();
      // An unknown key name fails here, with its line number, rather than during the run.
      if (ok && s.kind == ScriptStep::Key && KeyFromName(s.text) == KeyCode::None) ok = false;
    } else {
      error_ = source_ + ":" + std::to_string(number) + ": unknown step " + Log::Quote(cmd);
      return false;
    }
    std::string extra;
    // Leftover words make a step malformed, as in "tap 1 2 3". The four text commands are exempt
    // because they have already taken the whole line.
    if (ok && s.kind != ScriptStep::Press && s.kind != ScriptStep::Shot &&
        s.kind != ScriptStep::ExpectScene && s.kind != ScriptStep::Key && (words >> extra))
      ok = false;
    if (!ok) {
      error_ = source_ + ":" + std::to_string(number) + ": malformed step " + Log::Quote(line, 80);
      return false;
    }
    steps_.push_back(s);
  }
  return true;
}

}  // namespace engine::testing
