#include "app/build_list.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace app {
namespace {

// Until the shell's start-up scene arrives, index 0 is a small start scene
// that says the engine is up.
class StartProbe : public engine::Behaviour {
 public:
  void Start() override { engine::Log::Info("casual-games: the start scene is running"); }
};

void BuildStartScene(engine::Scene& scene) { scene.Create("Start").AddComponent<StartProbe>(); }

}  // namespace

engine::BuildList MakeBuildList() {
  engine::BuildList list;
  list.push_back({"StartupScene", BuildStartScene});
  return list;
}

}  // namespace app
