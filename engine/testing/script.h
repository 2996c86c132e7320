#pragma once
// Scripted runs, shared by tests and the app (--script FILE).
//
// A script is text, one step a line, '#' starts a comment:
//   wait SECONDS               run frames for that many seconds
//   frames N                   run N frames
//   tap X Y                    press and release (screen pixels, y down)
//   drag X1 Y1 X2 Y2 SECONDS   press, move, release
//   press NAME                 click the active, interactable button of that name
//   key back                   the back key (also: key escape, key space, ...)
//   shot FILE.png              write the frame as PNG (into the shot folder when one is set)
//   expect-scene NAME          fail unless the active scene has that name
// A failed step stops the script and names its line.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine::testing {

struct ScriptStep {
  enum Kind { Wait, Frames, Tap, Drag, Press, Key, Shot, ExpectScene } kind;
  int line = 0;
  double seconds = 0;
  int frames = 0;
  Vector2 a, b;
  std::string text;
};

// What a script needs of the program that runs it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  virtual void RunFrame() = 0;  // one whole frame (and drawing, where there is a window)
  virtual double frameDt() const = 0;
  virtual bool Press(const std::string& name) = 0;
  virtual bool Screenshot(const std::string& file) = 0;
};

class Script {
 public:
  // The longest wait or drag a step may ask for.
  static constexpr double kMaxStepSeconds = 24 * 3600;
  // Parses; on a malformed line returns false with error() naming it.
  bool Parse(const std::string& text, const std::string& source_name = "script");
  bool Load(const std::string& path);
  const std::vector<ScriptStep>& steps() const { return steps_; }
  const std::string& error() const { return error_; }

  // Runs every step; returns false on the first failed step (error() names it).
  bool Run(ScriptHost& host);

  // Shots go into `folder` under their file's name instead of where the
  // script says (a replay that must not rewrite the committed screenshots).
  void SetShotFolder(std::string folder) { shot_folder_ = std::move(folder); }
  // Where `shot FILE` writes.
  std::string ShotPath(const std::string& file) const;

 private:
  std::string shot_folder_;
  std::string source_ = "script";
  std::vector<ScriptStep> steps_;
  std::string error_;
};

}  // namespace engine::testing
