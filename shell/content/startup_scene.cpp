#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/content/look.h"
#include "shell/content/scenes.h"
#include "shell/data_controller.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/splash.h"
#include "shell/native_bridge.h"
#include "shell/platform_services.h"
#include "shell/service_config.h"

namespace shell::content {

namespace p = palette;
using Shape = engine::SpriteRecipe::Shape;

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
  engine::GameObject& canvas = MakeCanvas(scene, "SplashCanvas", 0);
  engine::Transform* root = &canvas.transform();
  MakeFill(scene, root, "Background",
           GradientSprite({1.0f, 0.62f, 0.45f, 1}, {0.98f, 0.36f, 0.50f, 1}),
           engine::Color::White());

  // The logo: a card with three toy balls and a star, centred.
  engine::GameObject& logo = scene.CreateUI("Logo", root);
  engine::RectTransform& lr = *logo.rectTransform();
  lr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  lr.SetPivot({0.5f, 0.5f});
  lr.SetAnchoredPosition({0, 180});
  lr.SetSizeDelta({520, 520});
  engine::Transform* l = &logo.transform();
  MakeShadow(scene, l, {0, 0, 520, 520});
  MakeImage(scene, l, "Card", {0, 0, 520, 520}, RoundedSprite(), p::kPaper);
  auto ball = [&](const char* name, engine::Color c, Box b) {
    engine::SpriteRecipe r;
    r.shape = Shape::Circle;
    r.width = r.height = 128;
    r.fill = c;
    r.highlight = true;
    MakeImage(scene, l, name, b, ShapeSprite(std::string("splash-") + name, r),
              engine::Color::White());
  };
  ball("BallCoral", p::kCoral, {60, 250, 180, 180});
  ball("BallBlue", p::kBlue, {280, 250, 180, 180});
  ball("BallSun", p::kSun, {170, 90, 180, 180});
  engine::SpriteRecipe star;
  star.shape = Shape::Star;
  star.width = star.height = 128;
  star.sides = 5;
  star.inner_ratio = 0.45f;
  star.fill = p::kPurple;
  MakeImage(scene, l, "Star", {390, 40, 100, 100}, ShapeSprite("splash-star", star),
            engine::Color::White());

  auto centred_text = [&](const char* name, float y, const char* text, int size, bool bold) {
    engine::Text& t = MakeText(scene, root, name, {0, 0, 1000, 140}, text, size, bold, p::kPaper);
    engine::RectTransform& rt = *t.gameObject().rectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition({0, y});
  };
  centred_text("Title", -200, "Casual Games", 96, true);
  centred_text("Subtitle", -310, "Games & Toys", 44, false);

  scene.Create("Splash").AddComponent<Splash>();
}

void BuildStartupScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Current();
  PlatformServices& services = engine.GetService<PlatformServices>();
  if (!services.adsClient && !services.analytics && !services.java) {
    ServiceConfig config;
    config.headless = engine.options().headless;
    config.seed = engine.seed();
    InstallServices(engine, config);
  }
  RememberRunStartState(engine);
  BuildStartupServices(scene);
  BuildSplash(scene);
}

}  // namespace shell::content
