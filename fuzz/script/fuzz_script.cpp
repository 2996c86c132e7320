// Feeds arbitrary text to the script parser. A failure must name the source
// and the line; a success must give steps the runner can carry out (finite,
// non-negative times, known keys, non-empty names), and writing those steps
// out one a line must parse back to the same steps.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/testing/script.h"

namespace {

using engine::testing::Script;
using engine::testing::ScriptStep;

// Nine significant digits are enough to bring any float back exactly and seventeen any double, so
// callers pass 9 for coordinates and 17 for seconds. For example, 0.1 as a double prints as
// 0.10000000000000001. The longest result is well under the 64 bytes of the buffer.
std::string Num(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// Every step ends in exactly one newline, with no blank lines between, so step i lands on line i +
// 1. The line check at the end of the fuzz entry point depends on that.
std::string Write(const std::vector<ScriptStep>& steps) {
  std::string out;
  for (const ScriptStep& s : steps) {
    switch (s.kind) {
      case ScriptStep::Wait:
        out += "wait " + Num(s.seconds, 17);
        break;
      case ScriptStep::Frames:
        out += "frames " + std::to_string(s.frames);
        break;
      case ScriptStep::Tap:
        out += "tap " + Num(s.a.x, 9) + " " + Num(s.a.y, 9);
        break;
      case ScriptStep::Drag:
        out += "drag " + Num(s.a.x, 9) + " " + Num(s.a.y, 9) + " " + Num(s.b.x, 9) + " " +
               Num(s.b.y, 9) + " " + Num(s.seconds, 17);
        break;
      case ScriptStep::Down:
        out += "down " + Num(s.a.x, 9) + " " + Num(s.a.y, 9) + " " + std::to_string(s.button);
        break;
      case ScriptStep::Move:
        out += "move " + Num(s.a.x, 9) + " " + Num(s.a.y, 9) + " " + Num(s.seconds, 17);
        break;
      case ScriptStep::Up:
        out += "up " + std::to_string(s.button);
        break;
      case ScriptStep::Press:
        out += "press " + s.text;
        break;
      case ScriptStep::Key:
        out += "key " + s.text;
        break;
      case ScriptStep::Shot:
        out += "shot " + s.text;
        break;
      case ScriptStep::ExpectScene:
        out += "expect-scene " + s.text;
        break;
    }
    out += '\n';
  }
  return out;
}

// Leaves out the line number, which changes when steps are written one a line. Exact equality is
// intended, since Num() loses no digits. Fields a kind does not use are compared too, so the
// parser must give them the same value on every parse.
bool Same(const ScriptStep& x, const ScriptStep& y) {
  return x.kind == y.kind && x.seconds == y.seconds && x.frames == y.frames && x.a.x == y.a.x &&
         x.a.y == y.a.y && x.b.x == y.b.x && x.b.y == y.b.y && x.button == y.button &&
         x.text == y.text;
}

bool Usable(const ScriptStep& s) {
  switch (s.kind) {
    case ScriptStep::Wait:
      return std::isfinite(s.seconds) && s.seconds >= 0;
    case ScriptStep::Frames:
      return s.frames >= 0;
    case ScriptStep::Tap:
      return std::isfinite(s.a.x) && std::isfinite(s.a.y);
    case ScriptStep::Drag:
      return std::isfinite(s.a.x) && std::isfinite(s.a.y) && std::isfinite(s.b.x) &&
             std::isfinite(s.b.y) && std::isfinite(s.seconds) && s.seconds >= 0;
    case ScriptStep::Down:
      return std::isfinite(s.a.x) && std::isfinite(s.a.y) && (s.button == 0 || s.button == 1);
    case ScriptStep::Move:
      return std::isfinite(s.a.x) && std::isfinite(s.a.y) && std::isfinite(s.seconds) &&
             s.seconds >= 0;
    case ScriptStep::Up:
      return s.button == 0 || s.button == 1;
    case ScriptStep::Key:
      // The name must map to a real key, and then it still has to pass the text checks below.
      if (engine::KeyFromName(s.text) == engine::KeyCode::None) return false;
      [[fallthrough]];
    case ScriptStep::Press:
    case ScriptStep::Shot:
    case ScriptStep::ExpectScene:
      // Write() puts the text after the keyword unquoted, so a newline, a '#' or blanks at either
      // end might not read back the same. Blanks inside are allowed. The empty test comes first
      // because front() and back() need at least one character.
      return !s.text.empty() && s.text.find('\n') == std::string::npos &&
             s.text.find('#') == std::string::npos &&
             !std::isspace(static_cast<unsigned char>(s.text.front())) &&
             !std::isspace(static_cast<unsigned char>(s.text.back()));
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Script script;
  if (!script.Parse(text, "fuzz.script")) {
    const std::string& error = script.error();
    const std::string prefix = "fuzz.script:";
    // The prefix is 12 characters long, so error[12] must be a digit, as in "fuzz.script:3". The
    // size test keeps that index inside the message.
    if (error.rfind(prefix, 0) != 0 || error.size() <= prefix.size() ||
        !std::isdigit(static_cast<unsigned char>(error[prefix.size()]))) {
      __builtin_trap();
    }
    return 0;
  }
  if (!script.error().empty()) __builtin_trap();
  const std::vector<ScriptStep>& steps = script.steps();
  int last_line = 0;
  for (const ScriptStep& s : steps) {
    if (s.line <= last_line || !Usable(s)) __builtin_trap();
    last_line = s.line;
  }

  // Parsing again into the same script starts afresh; the written form reads
  // back step for step, numbered from the first line.
  std::vector<ScriptStep> first = steps;
  if (!script.Parse(Write(first), "again") || !script.error().empty()) __builtin_trap();
  // Equal sizes are settled first because the loop indexes both lists by the same i.
  if (script.steps().size() != first.size()) __builtin_trap();
  for (size_t i = 0; i < first.size(); ++i) {
    if (!Same(script.steps()[i], first[i])) __builtin_trap();
    if (script.steps()[i].line != static_cast<int>(i) + 1) __builtin_trap();
  }
  return 0;
}
