/*
 * Builds the waiting screen shown on the way back to the games: a message, a ring with a moving
 * dot and two places for banners. BuildHomeTransition hangs everything drawn from one canvas and
 * creates it back to front, background first. The centre banner is built complete but hidden, and
 * a LoadingBanner component on an object of its own gets a pointer to it.
 */
#include "shell/content/scenes.h"
#include "shell/hub/scene_loaders.h"
#include "shell/room/look.h"
#include "shell/scene_helpers.h"

namespace shell::content {

namespace p = room::palette;
namespace ui = engine::ui;
using ui::At;

void BuildHomeTransition(engine::Scene& scene) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "TransitionCanvas", 0);
  engine::Transform* root = &canvas.transform();
  ui::MakeImage(scene, root, "Background", At::Fill(),
                {.sprite = room::GradientSprite(p::kSkyTop, p::kSkyBottom)});

  // Where the top banner shows.
  engine::Image& top = ui::MakeImage(scene, root, "TopBannerArea", At::TopLeft({0, 0}, {1080, 154}),
                                     {.color = {0.86f, 0.89f, 0.94f, 1}});
  // Stretches the strip across the canvas: its anchors now differ in x, so a width delta of 0
  // means full width, and 154 stays the height. It has to follow MakeImage, which placed the strip
  // with a fixed width of 1080.
  top.gameObject().rectTransform()->SetAnchors({0, 1}, {1, 1});
  top.gameObject().rectTransform()->SetSizeDelta({0, 154});
  ui::MakeText(scene, &top.transform(), "Label", At::TopLeft({0, 0}, {1080, 154}),
               room::LabelLook("Ad", 36, p::kInkSoft));

  ui::MakeText(scene, root, "Message", At::Centre({0, 520}, {1000, 120}),
               room::LabelLook("Back to the games...", 56, p::kInk));

  engine::SpriteRecipe ring =
      ui::Recipe(engine::SpriteRecipe::Shape::Ring, 128, 128, {0.80f, 0.86f, 0.95f, 1});
  ring.inner_ratio = 0.7f;
  engine::GameObject& ring_go = ui::MakeRect(scene, root, "Ring", At::Centre({0, 360}, {140, 140}));
  ring_go.AddComponent<engine::Image>().sprite = room::ShapeSprite("loading-ring", ring);

  engine::GameObject& spinner =
      ui::MakeRect(scene, root, "Spinner", At::Centre({0, 360}, {140, 140}));
  spinner.AddComponent<MyRotator>().Speed = -240;
  engine::SpriteRecipe dot = ui::Recipe(engine::SpriteRecipe::Shape::Circle, 64, 64, p::kCoral);
  dot.highlight = true;
  // The dot's centre is at x 50 + 20 = 70, the spinner's middle, and 60 above the spinner's
  // centre, so turning the spinner carries the dot round within the ring's radius of 70.
  ui::MakeImage(scene, &spinner.transform(), "Dot", At::TopLeft({50, 10}, {40, 40}),
                {.sprite = room::ShapeSprite("loading-dot", dot)});

  // The medium-rectangle banner's place, shown when the network is reachable.
  engine::GameObject& banner =
      ui::MakeRect(scene, root, "Banner", At::Centre({0, -200}, {900, 750}));
  const At card = At::TopLeft({0, 0}, {900, 750});
  ui::MakeShadow(scene, &banner.transform(), "Card", card, room::ShadowLook());
  engine::Image& card_image = ui::MakeImage(scene, &banner.transform(), "Card", card,
                                            {.sprite = room::RoundedSprite(), .color = p::kPaper});
  ui::MakeText(scene, &card_image.transform(), "Label", At::TopLeft({0, -300}, {900, 150}),
               room::LabelLook("Advertisement", 48, p::kInkSoft));
  banner.SetActive(false);

  // The loader sits outside the banner, because a component on a deactivated object would be
  // inactive with it.
  auto& loader = scene.Create("LoadingBanner").AddComponent<LoadingBanner>();
  loader.banner = &banner;
}

}  // namespace shell::content
