#include "engine/testing/script.h"

#include <fstream>
#include <sstream>

#include "engine/log/log.h"

namespace engine::testing {

bool Script::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    error_ = "cannot open script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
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
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string cmd;
    if (!(words >> cmd)) continue;
    ScriptStep s;
    s.line = number;
    bool ok = true;
    if (cmd == "wait") {
      s.kind = ScriptStep::Wait;
      ok = static_cast<bool>(words >> s.seconds) && s.seconds >= 0;
    } else if (cmd == "frames") {
      s.kind = ScriptStep::Frames;
      ok = static_cast<bool>(words >> s.frames) && s.frames >= 0;
    } else if (cmd == "tap") {
      s.kind = ScriptStep::Tap;
      ok = static_cast<bool>(words >> s.a.x >> s.a.y);
    } else if (cmd == "drag") {
      s.kind = ScriptStep::Drag;
      ok = static_cast<bool>(words >> s.a.x >> s.a.y >> s.b.x >> s.b.y >> s.seconds) &&
           s.seconds >= 0;
    } else if (cmd == "press" || cmd == "key" || cmd == "shot" || cmd == "expect-scene") {
      s.kind = cmd == "press"  ? ScriptStep::Press
               : cmd == "key"  ? ScriptStep::Key
               : cmd == "shot" ? ScriptStep::Shot
                               : ScriptStep::ExpectScene;
      std::getline(words >> std::ws, s.text);
      while (!s.text.empty() && std::isspace(static_cast<unsigned char>(s.text.back())))
        s.text.pop_back();
      ok = !s.text.empty();
      if (ok && s.kind == ScriptStep::Key && KeyFromName(s.text) == KeyCode::None) ok = false;
    } else {
      error_ = source_ + ":" + std::to_string(number) + ": unknown step '" + cmd + "'";
      return false;
    }
    std::string extra;
    if (ok && s.kind != ScriptStep::Press && s.kind != ScriptStep::Shot &&
        s.kind != ScriptStep::ExpectScene && s.kind != ScriptStep::Key && (words >> extra))
      ok = false;
    if (!ok) {
      error_ = source_ + ":" + std::to_string(number) + ": malformed step '" + line + "'";
      return false;
    }
    steps_.push_back(s);
  }
  return true;
}

bool Script::Run(ScriptHost& host) {
  Engine& e = host.engine();
  auto flip = [&](Vector2 p) { return Vector2{p.x, static_cast<float>(e.screen().height) - p.y}; };
  auto fail = [&](const ScriptStep& s, const std::string& why) {
    error_ = source_ + ":" + std::to_string(s.line) + ": " + why;
    Log::Error(error_);
    return false;
  };
  for (const ScriptStep& s : steps_) {
    if (e.stopped()) return fail(s, "the app has quit");
    auto& in = e.input().injector();
    switch (s.kind) {
      case ScriptStep::Wait: {
        double end = e.time().unscaledTime + s.seconds - 1e-9;
        while (e.time().unscaledTime < end && !e.stopped()) host.RunFrame();
        break;
      }
      case ScriptStep::Frames:
        for (int i = 0; i < s.frames && !e.stopped(); ++i) host.RunFrame();
        break;
      case ScriptStep::Tap:
        in.MouseMove(flip(s.a));
        in.MouseButton(0, true);
        host.RunFrame();
        in.MouseButton(0, false);
        host.RunFrame();
        break;
      case ScriptStep::Drag: {
        in.MouseMove(flip(s.a));
        in.MouseButton(0, true);
        host.RunFrame();
        int steps = std::max(1, static_cast<int>(s.seconds / host.frameDt()));
        for (int i = 1; i <= steps; ++i) {
          in.MouseMove(flip(Vector2::Lerp(s.a, s.b, static_cast<float>(i) / steps)));
          host.RunFrame();
        }
        in.MouseButton(0, false);
        host.RunFrame();
        break;
      }
      case ScriptStep::Press:
        if (!host.Press(s.text))
          return fail(s, "no active, interactable button named '" + s.text + "'");
        host.RunFrame();
        break;
      case ScriptStep::Key:
        in.Key(KeyFromName(s.text), true);
        in.Key(KeyFromName(s.text), false);
        host.RunFrame();
        host.RunFrame();
        break;
      case ScriptStep::Shot:
        if (!host.Screenshot(s.text)) return fail(s, "could not write the screenshot " + s.text);
        break;
      case ScriptStep::ExpectScene: {
        std::string active = e.activeScene() ? e.activeScene()->name() : "";
        if (active != s.text)
          return fail(s, "expected scene '" + s.text + "', the active scene is '" + active + "'");
        break;
      }
    }
  }
  return true;
}

}  // namespace engine::testing
