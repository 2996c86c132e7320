#include "engine/ui/canvas.h"
#include "shell/content/look.h"
#include "shell/content/scenes.h"
#include "shell/hub/scene_loaders.h"
#include "shell/scene_helpers.h"

namespace shell::content {

namespace p = palette;

void BuildHomeTransition(engine::Scene& scene) {
  engine::GameObject& canvas = MakeCanvas(scene, "TransitionCanvas", 0);
  engine::Transform* root = &canvas.transform();
  MakeFill(scene, root, "Background", GradientSprite(p::kSkyTop, p::kSkyBottom),
           engine::Color::White());

  // Where the top banner shows.
  engine::GameObject& top =
      MakeImage(scene, root, "TopBannerArea", {0, 0, 1080, 154}, nullptr, {0.86f, 0.89f, 0.94f, 1});
  top.rectTransform()->SetAnchors({0, 1}, {1, 1});
  top.rectTransform()->SetSizeDelta({0, 154});
  MakeText(scene, &top.transform(), "Label", {0, 0, 1080, 154}, "Ad", 36, true, p::kInkSoft);

  engine::Text& title = MakeText(scene, root, "Message", {0, 0, 1000, 120}, "Back to the games...",
                                 56, true, p::kInk);
  engine::RectTransform& tr = *title.gameObject().rectTransform();
  tr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  tr.SetPivot({0.5f, 0.5f});
  tr.SetAnchoredPosition({0, 520});

  engine::SpriteRecipe ring;
  ring.shape = engine::SpriteRecipe::Shape::Ring;
  ring.width = ring.height = 128;
  ring.inner_ratio = 0.7f;
  ring.fill = {0.80f, 0.86f, 0.95f, 1};
  engine::GameObject& ring_go = scene.CreateUI("Ring", root);
  engine::RectTransform& rr = *ring_go.rectTransform();
  rr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rr.SetAnchoredPosition({0, 360});
  rr.SetSizeDelta({140, 140});
  ring_go.AddComponent<engine::Image>().sprite = ShapeSprite("loading-ring", ring);

  engine::GameObject& spinner = scene.CreateUI("Spinner", root);
  engine::RectTransform& sr = *spinner.rectTransform();
  sr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  sr.SetAnchoredPosition({0, 360});
  sr.SetSizeDelta({140, 140});
  spinner.AddComponent<MyRotator>().Speed = -240;
  engine::SpriteRecipe dot;
  dot.shape = engine::SpriteRecipe::Shape::Circle;
  dot.width = dot.height = 64;
  dot.fill = p::kCoral;
  dot.highlight = true;
  MakeImage(scene, &spinner.transform(), "Dot", {50, -10, 40, 40}, ShapeSprite("loading-dot", dot),
            engine::Color::White());

  // The medium-rectangle banner's place, shown when the network is reachable.
  engine::GameObject& banner = scene.CreateUI("Banner", root);
  engine::RectTransform& br = *banner.rectTransform();
  br.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  br.SetAnchoredPosition({0, -200});
  br.SetSizeDelta({900, 750});
  MakeShadow(scene, &banner.transform(), {0, 0, 900, 750});
  engine::GameObject& card =
      MakeImage(scene, &banner.transform(), "Card", {0, 0, 900, 750}, RoundedSprite(), p::kPaper);
  MakeText(scene, &card.transform(), "Label", {0, 300, 900, 150}, "Advertisement", 48, true,
           p::kInkSoft);
  banner.SetActive(false);

  auto& loader = scene.Create("LoadingBanner").AddComponent<LoadingBanner>();
  loader.banner = &banner;
}

}  // namespace shell::content
