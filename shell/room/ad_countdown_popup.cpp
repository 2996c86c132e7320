/*
 * Builds a hidden card filled by a single text and hands the countdown both the card and a
 * callback. The callback puts "Ad in " before the string it receives, so "5s" reads "Ad in 5s".
 */
#include "shell/room/ad_countdown_popup.h"

#include "engine/ui/build.h"
#include "shell/room/look.h"

namespace shell::room {

namespace ui = engine::ui;

engine::GameObject& MakeAdCountdownPopUp(engine::Scene& scene, engine::Transform* parent,
                                         GameplayAdCountdown& countdown) {
  // Just below the game bar's strip, over the entry's own top.
  engine::Image& card = ui::MakeImage(
      scene, parent, "CommercialAdPopUp", ui::At::Top({0, -175}, {620, 120}),
      {.sprite = RoundedSprite(), .color = palette::kNavyDark.WithAlpha(0.92f), .raycast = false});
  engine::Text& seconds = ui::MakeText(scene, &card.transform(), "SecondsCount", ui::At::Fill(),
                                       LabelLook("Ad in 6s", 48));
  // The countdown keeps the callback, which may outlive the text, so it holds a checked reference.
  engine::Ref<engine::Text> label = &seconds;
  countdown.commercialAdPopUp = &card.gameObject();
  countdown.onSecondsText = [label](const std::string& text) {
    if (label) label->text = "Ad in " + text;
  };
  card.gameObject().SetActive(false);
  return card.gameObject();
}

}  // namespace shell::room
