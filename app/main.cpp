// casual-games: the app's entry point.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/build_list.h"
#include "engine/core/engine.h"
#include "engine/core/screen_capture.h"
#include "engine/log/log.h"
#include "engine/testing/script.h"

#include "app/ad_placeholder.h"
#include "engine/audio/audio_device.h"
#include "engine/ui/press.h"
#include "games/sorting/kit/tools.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/headless/headless_backend.h"
#include "shell/scene_helpers_extra.h"
#include "shell/service_config.h"

namespace {

// Set by the signal handler and cleared by Host::RunFrame, so the handler only stores a flag and
// the quit request is made from the frame loop. Several signals before the next frame count as
// one.
std::atomic<bool> g_signalled{false};
extern "C" void OnSignal(int) { g_signalled = true; }

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/u the
// result is /home/u/.local/share/casual-games; with neither, it is a folder relative to the
// working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "casual-games").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".local" / "share" / "casual-games").string();
  return "casual-games-data";
}

// "WIDTHxHEIGHT", each 64 to 4096 pixels.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth conversion catches trailing text: "540x960" converts three items and passes,
  // "540x960p" converts four and "540x" only two, so both are refused. The outputs are written
  // only after every check, so a refused text leaves the caller's values as they were.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 ||
      h < 64 || w > 4096 || h > 4096)
    return false;
  width = w;
  height = h;
  return true;
}

// A negative seconds or frames means no limit, while 0 is a real limit: with --frames 0 the main
// loop in Run ends before its first frame.
struct RunOptions {
  bool headless = false;
  double seconds = -1;
  long frames = -1;
  std::string data_dir;
  uint64_t seed = 0;
  // Tells an explicit --seed 0 from no seed at all, for which Run uses 1.
  bool seed_given = false;
  std::string script;
  std::string screenshot;
  std::string shot_dir;
  bool strict = false;
  bool dev = false;
  int screen_width = 540;  // headless only
  int screen_height = 960;
};

// Runs frames: headless on a fixed step as fast as the machine allows, or in
// the window paced at the target frame rate.
class Host : public engine::testing::ScriptHost {
 public:
  Host(engine::Engine& e, platform::DesktopBackend* window) : engine_(e), window_(window) {}
  engine::Engine& engine() override { return engine_; }
  double frameDt() const override { return 1.0 / 60.0; }
  void RunFrame() override {
    // The exchange clears the flag as it reads it, so one signal asks for one quit, ahead of the
    // frame that follows.
    if (g_signalled.exchange(false)) engine_.Quit();
    engine_.Frame(window_ ? window_->PaceFrame(engine_) : 1.0 / 60.0);
  }
  bool Press(const std::string& name) override { return engine::PressButtonByName(engine_, name); }
  bool Screenshot(const std::string& file) override {
    if (window_) return window_->Screenshot(file);
    // Headless: draw this frame with the software renderer only when asked.
    if (!headless_.isOpen() && !headless_.Open()) return false;
    headless_.Draw(engine_);
    return headless_.Screenshot(file);
  }

 private:
  engine::Engine& engine_;
  // Not owned; null means a headless run, and both RunFrame and Screenshot choose their path by
  // it.
  platform::DesktopBackend* window_;
  platform::HeadlessBackend headless_;
};

// Returns the process's exit code: 0 for a good run, 1 when the window cannot open, the script
// fails or the last screenshot cannot be written, 2 when the script does not load, 3 when --strict
// finds logged errors.
int Run(const RunOptions& o) {
  std::string data_dir = o.data_dir.empty() ? DefaultDataDir() : o.data_dir;
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  // Set before the engine is built, so that what is logged from its construction on goes to this
  // file; the folder has to be created first.
  engine::Log::SetFile((std::filesystem::path(data_dir) / "log.txt").string());
  engine::EngineOptions eo;
  eo.data_dir = data_dir;
  eo.seed = o.seed_given ? o.seed : 1;
  eo.headless = o.headless;
  engine::Engine engine(eo);
  engine.SetBuildList(app::MakeBuildList());
  // This machine has no accelerometer: the arrow keys tilt a stand-in.
  engine::Input::SetAccelerometerFromArrowKeys(true);
  // A signal that comes during the rest of the start-up is kept in the flag until the first
  // RunFrame.
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  // The device stand-ins: the simulated ad network, analytics to
  // analytics.jsonl, the Java side's stand-in.
  shell::ServiceConfig services;
  services.data_dir = data_dir;
  services.headless = o.headless;
  services.seed = eo.seed;
  shell::InstallServices(engine, services);

  platform::DesktopBackend window;
  if (o.headless) {
    // The phone's logical screen, by default at half the reference resolution.
    engine.screen().width = o.screen_width;
    engine.screen().height = o.screen_height;
  } else {
    platform::DesktopOptions wo;
    wo.openAudio = [&engine] { engine::OpenAudioDevice(engine); };
    if (!window.Open(wo)) {
      engine::Log::Error(
          "casual-games: cannot open a window; use --headless on a machine with no display");
      return 1;
    }
    window.Attach(engine);
    app::InstallAdPlaceholder(engine, window);
  }
  Host host(engine, o.headless ? nullptr : &window);
  // The run's screen capture: the window's frame, or the headless renderer's.
  engine.GetService<engine::ScreenCapture>().Install(
      [&host](const std::string& path, std::string* error) {
        bool ok = host.Screenshot(path);
        if (!ok && error) *error = "the frame could not be written";
        return ok;
      });
  if (o.dev) {
    // Developer keys: screenshots into the data folder.
    sortkit::DevOptions::SetScreenshotKeyEnabled(true);
    shell::DeveloperScreenshot::developerKeys = true;
  }
  engine.LoadSceneNow(0, engine::LoadSceneMode::Single);
  // The signal test waits for the start of this line in log.txt before it sends its signal, so the
  // line must stay after the handlers are installed and keep its wording.
  engine::Log::Infof("casual-games: running, data in ", data_dir);
  int status = 0;
  if (!o.script.empty()) {
    engine::testing::Script script;
    if (!o.shot_dir.empty()) {
      std::filesystem::create_directories(o.shot_dir, ec);
      script.SetShotFolder(o.shot_dir);
    }
    if (!script.Load(o.script)) {
      engine::Log::Error(script.error());
      return 2;
    }
    // A failed script also keeps the frame loop below from running, but the final screenshot and
    // the quit still happen.
    if (!script.Run(host)) status = 1;
  }
  // With a limit, run to it; a script alone ends the run when it ends;
  // otherwise run until the app quits (window closed, Quit, SIGTERM or SIGINT).
  bool bounded = o.frames >= 0 || o.seconds >= 0;
  // Counts only this loop's frames: after a script, --frames 60 runs up to 60 more. --seconds is
  // compared with the engine's clock instead.
  long frames = 0;
  while (!engine.stopped() && status == 0) {
    if (o.frames >= 0 && frames >= o.frames) break;
    // The small tolerance absorbs rounding in a sum of 1/60 steps; without it, a total a hair
    // under 8 would cost --seconds 8 one extra frame.
    if (o.seconds >= 0 && engine.time().unscaledTime >= o.seconds - 1e-9) break;
    if (!bounded && !o.script.empty()) break;
    host.RunFrame();
    ++frames;
  }
  // Taken before the quit below, so the picture shows the run's last state. An earlier failure
  // code is kept.
  if (!o.screenshot.empty() && !host.Screenshot(o.screenshot)) status = status ? status : 1;
  // A run that ended by a limit, a script or a failure has not quit yet; it gets its quit here,
  // with a frame of zero length that adds no app time.
  if (!engine.stopped()) {
    engine.Quit();
    engine.Frame(0);
  }
  // Checked after the quit frame, so errors logged while quitting count too; a status already set
  // is not replaced by 3.
  if (o.strict && engine::Log::ErrorCount() > 0 && status == 0) {
    std::cerr << "casual-games: " << engine::Log::ErrorCount()
              << " error(s) were logged (--strict)\n";
    status = 3;
  }
  // The capture holds this run's host, which ends here.
  engine.GetService<engine::ScreenCapture>().Install(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Casual Games: a collection of casual games and touch toys"};
  RunOptions o;
  cli.add_flag("--headless", o.headless, "Run without a window (deterministic fixed frame step)");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of app time")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--frames", o.frames, "Stop after this many frames")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", o.data_dir,
                 "Folder for settings and logs (default: $XDG_DATA_HOME/casual-games)");
  cli.add_option("--seed", o.seed, "Seed of the random source, for replayable runs");
  cli.add_option("--script", o.script,
                 "Run a script of steps (wait, frames, tap, drag, down, move, up, press, key, shot, expect-scene)")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG");
  cli.add_option("--shot-dir", o.shot_dir,
                 "Write the script's shots into this folder, under their file names");
  cli.add_flag("--strict", o.strict, "Exit non-zero when any error was logged");
  std::string screen;
  cli.add_option("--screen", screen, "Headless screen size in pixels, WIDTHxHEIGHT (default 540x960)")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        // An empty string tells CLI11 that the value is valid; any other text is the error shown.
        return ParseScreenSize(v, w, h) ? std::string()
                                        : std::string("expected WIDTHxHEIGHT, each 64 to 4096");
      });
  cli.add_flag("--dev", o.dev, "Developer keys (screenshot keys write into the data folder)");
  cli.set_version_flag("--version", "casual-games 0.1.0");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by this exception; exit prints the right text and
    // gives 0 for those.
    return cli.exit(e);
  }
  o.seed_given = cli.count("--seed") > 0;
  // The option's check has already accepted this text, so the result needs no test; without
  // --screen the 540x960 defaults stay.
  if (!screen.empty()) ParseScreenSize(screen, o.screen_width, o.screen_height);
  return Run(o);
}
