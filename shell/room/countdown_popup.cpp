/*
 * Builds a hidden card with a fixed "Ad in" title on the left and the seconds on the right, then
 * gives the countdown the card to show and a callback for the seconds.
 */
#include "shell/room/countdown_popup.h"

#include "engine/ui/build.h"
#include "shell/room/look.h"

namespace shell::room {

namespace ui = engine::ui;

engine::GameObject& MakeCountdownPopUp(engine::Scene& scene, engine::Transform* root,
                                       GameplayAdCountdown& countdown) {
  // A bare rectangle is the parent of the background and both texts, so switching it off hides
  // them together.
  engine::GameObject& card = ui::MakeRect(scene, root, "AdCountdownPopUp",
                                          ui::At::Top({0, -330}, {520, 120}));
  ui::MakeImage(scene, &card.transform(), "AdCountdownCard", ui::At::Fill(),
                {.sprite = RoundedSprite(), .color = palette::kNavyDark, .raycast = false});
  ui::MakeText(scene, &card.transform(), "AdCountdownTitle", ui::At::Left({30, 0}, {300, 100})
                   .WithPivot({0, 0.5f}),
               {.text = "Ad in", .size = 44, .bold = true, .color = palette::kPaper,
                .alignment = engine::TextAnchor::MiddleLeft});
  engine::Text& seconds = ui::MakeText(
      scene, &card.transform(), "AdCountdownSeconds",
      ui::At::Right({-30, 0}, {180, 100}).WithPivot({1, 0.5f}),
      {.text = "", .size = 56, .bold = true, .color = palette::kSun,
       .alignment = engine::TextAnchor::MiddleRight});
  countdown.commercialAdPopUp = &card;
  // Writes the string as it comes, since the title already holds the words, and does nothing once
  // the text is gone.
  countdown.onSecondsText = [label = engine::Ref<engine::Text>(&seconds)](const std::string& s) {
    if (engine::Text* t = label.get()) t->text = s;
  };
  card.SetActive(false);
  return card;
}

}  // namespace shell::room
