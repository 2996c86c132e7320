/*
 * Pops the bubbles that touches land on, counts them, and makes the sheet whole again once the
 * last is gone. Update finds the bubble under each touch and calls Scoppia, which swaps the sprite
 * and reports to the sheet's Burst. Burst keeps the counts and, on the last bubble, starts
 * Regenerate, which waits and then restores every bubble. Choosing a skin restores them too,
 * through ApplySkin, which first stops a waiting Regenerate. The chosen skin is stored in
 * shell::DataController and read through SelectedSkin, which replaces an index outside the list
 * with 0.
 */
#include "toys/tactile/wrap/bubble_wrap.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "shell/data_controller.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {

namespace {
// Whether the key exists marks the tutorial as done; its value is not read here.
constexpr const char* kTutorialKey = "TutorialBubbles";

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// An item drawn uniformly from a list, with its index; none from an empty list.
template <typename T>
T Draw(const std::vector<T>& items, int& index) {
  // The index keeps its old value when the list is empty.
  if (items.empty()) return nullptr;
  index = engine::Random::Range(0, static_cast<int>(items.size()));
  return items[index];
}
}  // namespace

// --- a bubble ---------------------------------------------------------------

void BollaImballaggio::Scoppia() {
  // A second pop of the same bubble would count twice, and the sheet would end with whole bubbles
  // left on it.
  if (scoppiata) return;
  GestoreBubbleWrap* sheet = gestoreBolle.get();
  const WrapBubllesSpriteData* skin = sheet ? sheet->CurrentSkin() : nullptr;
  if (skin && spriteRenderer) spriteRenderer->SetSprite(Draw(skin->spriteBolleRotte, numero));
  // Marked before Burst, because the last pop starts the routine that clears this flag again.
  scoppiata = true;
  if (sheet) sheet->Burst();
  if (!engine::Prefs::HasKey(kTutorialKey)) {
    // Index is tested before it is raised: the first five pops see 0 to 4, and the sixth sees 5,
    // stores the key and hides the hand. Being static, it adds up over all bubbles.
    if (Index > 4) {
      engine::Prefs::SetInt(kTutorialKey, 0);
      if (sheet) SetActive(sheet->tutorialHand, false);
    }
    Index += 1;
  }
}

void BollaImballaggio::Ripristina(const WrapBubllesSpriteData& skin) {
  if (spriteRenderer) spriteRenderer->SetSprite(Draw(skin.spriteBolleSane, numero));
  scoppiata = false;
}

// The builder runs later, at each Instantiate, so it captures engine::Ref handles and not the C++
// references passed in here.
engine::Prefab BubbleTemplate(GestoreBubbleWrap& sheet, engine::Camera& camera, float radius) {
  return {"Bolla",
          [sheet_ref = engine::Ref<GestoreBubbleWrap>(sheet),
           cam_ref = engine::Ref<engine::Camera>(camera),
           radius](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& go = s.Create("Bolla", parent);
            auto& b = go.AddComponent<BollaImballaggio>();
            b.gestoreBolle = sheet_ref;
            b.teleCamera = cam_ref;
            b.spriteRenderer = &go.AddComponent<engine::SpriteRenderer>();
            auto& coll = go.AddComponent<engine::CircleCollider2D>();
            coll.SetRadius(radius);
            // Update compares the collider it hits with this one, so a bubble without it can't be
            // popped by touch.
            b.coll = &coll;
            return go;
          }};
}

// --- the sheet ----------------------------------------------------------------

GestoreBubbleWrap::GestoreBubbleWrap() {
  countdown.form = shell::GameplayAdCountdown::Form::RoundsClearedOnArming;
  countdown.placement = "WrapBubbles_GamePlay";
  unlock.kind = shell::UnlockFamily::WrapBubble();
  unlock.placement = "UnlockWrapBubbles";
  unlock.storeSelection = [](int i) { shell::DataController::SetWrapBubble(i); };
  unlock.apply = [this](int i) { ApplySkin(i); };
}

void GestoreBubbleWrap::Awake() { instance_ = this; }

void GestoreBubbleWrap::OnDestroy() {
  // Another sheet may have taken the place in its own Awake by now, and its entry must stay.
  if (instance_.get() == this) instance_ = nullptr;
}

// Gives 0 even when there are no skins at all, so a caller has to check for an empty list before
// indexing.
int GestoreBubbleWrap::SelectedSkin() const {
  int skin = shell::DataController::WrapBubble();
  if (skin < 0 || skin >= static_cast<int>(wrapBubllesSpriteData.size())) return 0;
  return skin;
}

const WrapBubllesSpriteData* GestoreBubbleWrap::CurrentSkin() const {
  if (wrapBubllesSpriteData.empty()) return nullptr;
  return &wrapBubllesSpriteData[SelectedSkin()];
}

void GestoreBubbleWrap::Start() {
  int stored = shell::DataController::WrapBubble();
  // The two differ just when the stored index is out of range; the stored value itself is left as
  // it is.
  if (stored != SelectedSkin())
    engine::Log::Errorf("GestoreBubbleWrap: the chosen skin ", stored, " is not one of the ",
                        wrapBubllesSpriteData.size(), " skins; showing skin 0");
  BuildSheet();
  int skin = SelectedSkin();
  if (skin < static_cast<int>(SelectionButtonImage.size()))
    SetActive(SelectionButtonImage[skin], true);
  // Starts at 1 because skin 0 is free and its entry may be null.
  for (size_t j = 1; j < AD.size(); ++j)
    if (shell::DataController::GetUnlockWrapBubble(static_cast<int>(j))) SetActive(AD[j], false);
  // Done here and not in the constructor, since the scene fills AD after the sheet is constructed.
  unlock.watchAdIcons = AD;
  SetActive(tutorialHand, !engine::Prefs::HasKey(kTutorialKey));
  ShowCount();
}

void GestoreBubbleWrap::BuildSheet() {
  bolleDaGenerare = xRighe * yColonne;
  bolle.clear();
  bolleImballaggio.clear();
  if (!prefabBolla) {
    engine::Log::Error("GestoreBubbleWrap: no bubble template; the sheet stays empty");
    return;
  }
  const WrapBubllesSpriteData* skin = CurrentSkin();
  for (int r = 0; r < xRighe; ++r) {
    for (int c = 0; c < yColonne; ++c) {
      // Despite the x in xRighe, rows step along y and columns along x. With five columns, row 2,
      // column 1 gets index 2 * 5 + 1 = 11.
      engine::Vector3 at{marginLeft + distanzaX * c, marginTop + distanzaY * r, 0};
      engine::GameObject& bubble =
          engine::Instantiate(prefabBolla, at, engine::Quaternion::Identity(), &transform());
      auto* b = bubble.GetComponent<BollaImballaggio>();
      if (b && skin) b->Ripristina(*skin);
      bolle.push_back(&bubble);
      // Pushed even when null, so that both lists keep the same index for a bubble; readers test
      // each entry.
      bolleImballaggio.push_back(b);
    }
  }
}

void GestoreBubbleWrap::Update() {
  // One point query a touch: the bubble under it pops, in every phase, so a
  // finger sliding over the sheet pops each bubble it crosses.
  int touches = engine::Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    engine::Touch touch = engine::Input::GetTouch(i);
    engine::Camera* cam = nullptr;
    if (!bolleImballaggio.empty() && bolleImballaggio[0])
      cam = bolleImballaggio[0]->teleCamera.get();
    if (!cam) cam = engine::Camera::main();
    // The camera is the same for each touch, so the rest would fail too. Only the loop ends, and
    // the countdown below still ticks.
    if (!cam) break;
    engine::Vector3 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) continue;
    auto* bubble = hit->GetComponent<BollaImballaggio>();
    // The hit may be another collider on the bubble's object, or a bubble of another sheet.
    if (bubble && bubble->coll.get() == hit && bubble->gestoreBolle.get() == this &&
        !bubble->scoppiata)
      bubble->Scoppia();
  }
  countdown.Tick();
}

void GestoreBubbleWrap::ShowCount() {
  if (scrittaBolle) scrittaBolle->text = std::to_string(scoppiateTotale);
}

void GestoreBubbleWrap::Burst() {
  if (Controller* settings = Controller::Instance()) settings->Vibra(3);
  scoppiateTotale += 1;
  ShowCount();
  scoppiate += 1;
  // Equality holds once a sheet, so the ad countdown counts a cleared sheet once.
  if (scoppiate == bolleDaGenerare) {
    countdown.CountEvent();
    // The handle is kept so that ApplySkin can stop the wait.
    regeneration_ = StartRoutine(Regenerate());
  }
  int unused = 0;
  PlayOnChannel(Draw(suoniBolla, unused), 1, 1);
}

// A clip that finds its channel busy is dropped, not queued, so fast pops don't cut each other
// off. Applause has a channel of its own and is not held back by a pop.
void GestoreBubbleWrap::PlayOnChannel(const engine::AudioClipPtr& clip, float volume, int channel) {
  if (!clip || channel < 0 || channel >= static_cast<int>(AudioSourcesClips.size())) return;
  engine::AudioSource* source = AudioSourcesClips[channel].get();
  if (!source || source->isPlaying()) return;
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
}

engine::Routine GestoreBubbleWrap::Regenerate() {
  scoppiate = 0;
  PlayOnChannel(suonoApplauso, 1, 0);
  co_await engine::RealSeconds(tempoRigenerazione);
  // The skin is read after the wait, not when the sheet was cleared.
  MakeSheetWhole(SelectedSkin());
}

// Leaves scoppiate alone, so each caller has to set it to 0. The range check also covers an empty
// skin list.
void GestoreBubbleWrap::MakeSheetWhole(int skin) {
  if (skin < 0 || skin >= static_cast<int>(wrapBubllesSpriteData.size())) return;
  for (auto& bubble : bolleImballaggio)
    if (bubble) bubble->Ripristina(wrapBubllesSpriteData[skin]);
}

void GestoreBubbleWrap::GenerateNewBubbleWrap(int shapeIndex) {
  // Checked before the marks are cleared, so a bad index leaves the picker as it was.
  if (shapeIndex < 0 || shapeIndex >= static_cast<int>(wrapBubllesSpriteData.size())) {
    engine::Log::Errorf("GestoreBubbleWrap: no skin ", shapeIndex, " (the sheet has ",
                        wrapBubllesSpriteData.size(), ")");
    return;
  }
  for (auto& mark : SelectionButtonImage) SetActive(mark, false);
  unlock.Select(shapeIndex);
}

void GestoreBubbleWrap::UnlockBubbles() { unlock.OnReward(); }

void GestoreBubbleWrap::ApplySkin(int skin) {
  // Cleared here as well, because a reward arrives through UnlockBubbles and doesn't pass through
  // GenerateNewBubbleWrap.
  for (auto& mark : SelectionButtonImage) SetActive(mark, false);
  if (skin < static_cast<int>(SelectionButtonImage.size()))
    SetActive(SelectionButtonImage[skin], true);
  // A sheet coming back from its applause is made whole here instead.
  StopRoutine(regeneration_);
  regeneration_ = {};
  // Every bubble becomes whole, so earlier pops must not count: with 7 of 20 popped and the count
  // kept, the new sheet would end after 13. The visit's total stays.
  scoppiate = 0;
  MakeSheetWhole(skin);
}

}  // namespace toys
