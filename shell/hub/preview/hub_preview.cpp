// A developer tool: runs the shell's scenes headless with a stand-in scene
// for every entry the hub knows and writes screenshots of the whole flow
// (hub rows and tabs, loading panel, an entry under the game bar, the
// options pause, a skinned bar, the transition) into a folder.
//
//   shell_hub_preview OUT_DIR
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/press.h"
#include "platform/headless/headless_backend.h"
#include "shell/content/hub_catalog.h"
#include "shell/content/scenes.h"
#include "shell/hub/main_menu.h"
#include "shell/room/look.h"
#include "shell/service_config.h"

namespace {

using namespace shell::content;

// A stand-in entry: a calm play area with its name, the top 8% left clear.
void BuildStandIn(engine::Scene& scene) {
  namespace ui = engine::ui;
  // One recipe serves every entry: the text is taken from the scene's own name, which tells the
  // screenshots apart.
  engine::GameObject& canvas = ui::MakeCanvas(scene, "EntryCanvas", 0);
  engine::Transform* root = &canvas.transform();
  ui::MakeImage(
      scene, root, "Background", ui::At::Fill(),
      {.sprite = shell::room::GradientSprite({0.98f, 0.95f, 0.88f, 1}, {0.95f, 0.85f, 0.70f, 1})});
  ui::MakeText(scene, root, "Name", ui::At::Centre({0, 0}, {1000, 140}),
               shell::room::LabelLook(scene.name(), 64, shell::room::palette::kInk));
}

}  // namespace

// Returns 2 without an output folder, 1 when the backend does not open or an error was logged, and
// 0 otherwise. The steps form one continuous session, so each press depends on the screen the
// previous steps left.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: shell_hub_preview OUT_DIR\n";
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  std::filesystem::path data = out / "data";
  // Wiped so that the engine starts with an empty data folder each time. Only this subfolder is
  // removed; older screenshots stay until a shot of the same name replaces them.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  std::vector<shell::EntryScene> entries;
  std::set<std::string> seen;
  for (const HubEntry& e : HubCatalog())
    if (seen.insert(e.scene).second) entries.push_back({.name = e.scene, .recipe = BuildStandIn});

  engine::EngineOptions eo;
  eo.data_dir = data.string();
  engine::Engine engine(eo);
  engine.screen().width = 540;
  engine.screen().height = 960;
  // The list has to be in place before LoadSceneNow, which picks the first scene by its index 0.
  engine.SetBuildList(MakeBuildList(entries));
  shell::ServiceConfig config;
  shell::InstallServices(engine, config);
  engine.LoadSceneNow(0, engine::LoadSceneMode::Single);

  platform::HeadlessBackend backend;
  if (!backend.Open()) return 1;
  auto run = [&](double seconds) {
    // Steps frames of a sixtieth of a second without waiting for real time. Adding 0.5 rounds to
    // the nearest count: 4.3 seconds is 258 frames even if the product falls slightly short.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Frame(1.0 / 60.0);
  };
  // Draws the state as it is without advancing a frame, so successive shots differ only through
  // run and press.
  auto shot = [&](const std::string& name) {
    backend.Draw(engine);
    backend.Screenshot((out / (name + ".png")).string());
  };
  // The extra frame gives the press time to take effect. A missing button is reported and the
  // session goes on.
  auto press = [&](const std::string& name) {
    if (!engine::PressButtonByName(engine, name)) std::cerr << "no button " << name << "\n";
    engine.Frame(1.0 / 60.0);
  };

  run(4.3);
  // Longer than the tutorial hand's 1 + 5 seconds, so the hand is gone from the first hub picture.
  run(7);
  shot("hub-games");
  press("ToysBtn");
  // The tab scroll takes 0.3 seconds, so it has come to rest by then.
  run(0.5);
  shot("hub-toys");
  for (const char* row : {"Cleanthewindow", "2dBalls", "BallSortMenu"}) {
    // MainMenu::Start reads this key, so each reload opens at another place: the first name lies
    // in the row at 2852, the second in the one at 4334, and "BallSortMenu" has no row and gives
    // 0.
    engine::Prefs::SetString("SceneName", row);
    engine::SceneManager::LoadScene(1);
    run(0.2);
    shot(std::string("hub-row-") + row);
  }
  press("Entry_KnifeHit");
  // Falls inside the 1.5 seconds for which the loading panel is shown; the further 1.5 seconds
  // below pass its end, so the entry is up.
  run(0.3);
  shot("hub-loading");
  run(1.5);
  shot("entry-with-bar");
  press("btnOptions");
  shot("entry-paused");
  press("ResumeButton");
  press("SoundButton");
  shot("entry-muted");
  press("btnHome");
  run(0.2);
  shot("transition");
  run(1.6);
  press("Entry_Skelvor");
  run(1.7);
  shot("bar-skin-runner");
  press("btnHome");
  run(1.8);
  press("Entry_Tilewick");
  run(1.7);
  shot("bar-skin-blockpuzzle");
  std::cout << "errors logged: " << engine::Log::ErrorCount() << "\n";
  // Any logged error fails the run, even when all the pictures were written.
  return engine::Log::ErrorCount() == 0 ? 0 : 1;
}
