/*
 * Fills the start-up scene in two halves that can also be used apart: objects carrying the
 * run-long components, and a canvas of generated sprites and text. BuildStartupScene joins them,
 * after making sure the engine holds its platform services. Called alone, neither half installs
 * those services or records the run's starting state.
 */
#include "engine/core/engine.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/content/scenes.h"
#include "shell/data_controller.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/splash.h"
#include "shell/native_bridge.h"
#include "shell/platform_services.h"
#include "shell/room/look.h"
#include "shell/service_config.h"

namespace shell::content {

namespace p = room::palette;
namespace ui = engine::ui;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

void BuildStartupServices(engine::Scene& scene) {
  auto& services = scene.Create("Services");
  auto& ads = services.AddComponent<AdManager>();
  ads.adId = AdIds::Load();
  ads.testDeviceHashedId = AdIds::TestDeviceHashedId();
  ads.showDebugs = false;
  services.AddComponent<DataController>();
  auto& analytics = services.AddComponent<AnalyticsManager>();
  analytics.showDebug = false;
  analytics.isTestBuild = false;
  scene.Create("AnalyticsInitializer").AddComponent<AnalyticsInitializer>().showDebugs = false;
  scene.Create("NativeBridge").AddComponent<Tarnwick::UseOfPrefListner>();
}

void BuildSplash(engine::Scene& scene) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "SplashCanvas", 0);
  engine::Transform* root = &canvas.transform();
  ui::MakeImage(
      scene, root, "Background", At::Fill(),
      {.sprite = room::GradientSprite({1.0f, 0.62f, 0.45f, 1}, {0.98f, 0.36f, 0.50f, 1})});

  // The logo: a card with three toy balls and a star, centred.
  engine::GameObject& logo = ui::MakeRect(scene, root, "Logo", At::Centre({0, 180}, {520, 520}));
  engine::Transform* l = &logo.transform();
  // Child positions are measured from the logo's top-left corner, with y negative going down, so
  // the card at {0, 0} covers the whole 520 by 520 square.
  const At card = At::TopLeft({0, 0}, {520, 520});
  ui::MakeShadow(scene, l, "Card", card, room::ShadowLook());
  ui::MakeImage(scene, l, "Card", card, {.sprite = room::RoundedSprite(), .color = p::kPaper});
  auto ball = [&](const char* name, engine::Color c, engine::Vector2 top_left) {
    engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 128, 128, c);
    r.highlight = true;
    ui::MakeImage(scene, l, name, At::TopLeft(top_left, {180, 180}),
                  {.sprite = room::ShapeSprite(std::string("splash-") + name, r)});
  };
  // The lower pair spans x 60 to 240 and 280 to 460, leaving 60 free at both card edges; the upper
  // ball spans 170 to 350, so its middle falls at 260, half the card's width.
  ball("BallCoral", p::kCoral, {60, -250});
  ball("BallBlue", p::kBlue, {280, -250});
  ball("BallSun", p::kSun, {170, -90});
  engine::SpriteRecipe star = ui::Recipe(Shape::Star, 128, 128, p::kPurple);
  star.sides = 5;
  star.inner_ratio = 0.45f;
  ui::MakeImage(scene, l, "Star", At::TopLeft({390, -40}, {100, 100}),
                {.sprite = room::ShapeSprite("splash-star", star)});

  ui::MakeText(scene, root, "Title", At::Centre({0, -200}, {1000, 140}),
               room::LabelLook("Casual Games", 96));
  ui::MakeText(scene, root, "Subtitle", At::Centre({0, -310}, {1000, 140}),
               {.text = "Games & Toys", .size = 44, .color = p::kPaper});

  scene.Create("Splash").AddComponent<Splash>();
}

void BuildStartupScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Current();
  PlatformServices& services = engine.GetService<PlatformServices>();
  // Installation happens when all three are absent. A single one already in place, such as a
  // client put there by the caller, keeps this whole block from running.
  if (!services.adsClient && !services.analytics && !services.java) {
    ServiceConfig config;
    config.headless = engine.options().headless;
    config.seed = engine.seed();
    InstallServices(engine, config);
  }
  // Comes after the services are in place and before the scene gets its components, so the data
  // store cannot have seeded first values from this scene yet.
  RememberRunStartState(engine);
  BuildStartupServices(scene);
  BuildSplash(scene);
}

}  // namespace shell::content
