#pragma once
// The bubble-wrap sheet: a grid of bubbles that a finger passing over pops.
// A sheet popped to the last bubble brings applause, and after a pause the
// sheet is whole again. Skins of whole and popped sprites are unlocked by
// rewarded ads; every third cleared sheet arms a gameplay interstitial.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"

namespace toys {

class GestoreBubbleWrap;

// One skin: the sprites a whole and a popped bubble are drawn from.
struct WrapBubllesSpriteData {
  std::string ShapeName;  // not read
  std::vector<engine::SpritePtr> spriteBolleSane;
  std::vector<engine::SpritePtr> spriteBolleRotte;
};

// One bubble of the sheet.
class BollaImballaggio : public engine::Behaviour {
 public:
  engine::Ref<GestoreBubbleWrap> gestoreBolle;  // the sheet (set by the template)
  bool scoppiata = false;                       // popped
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  int numero = 0;  // the shown sprite's index in its list
  engine::Ref<engine::Collider2D> coll;
  engine::Ref<engine::Camera> teleCamera;  // the camera the sheet is touched through

  // Pops counted toward the tutorial, for the run.
  static inline int Index = 0;

  // Pops a whole bubble: a popped sprite of the skin, the sheet's burst step,
  // the tutorial count.
  void Scoppia();
  // Whole again, with a sprite drawn from the skin.
  void Ripristina(const WrapBubllesSpriteData& skin);
};

class GestoreBubbleWrap : public engine::Behaviour {
 public:
  // The scene's sheet (set when it is created).
  static GestoreBubbleWrap* Instance() { return instance_.get(); }

  GestoreBubbleWrap();

  // Authored.
  int xRighe = 0, yColonne = 0;  // rows and columns
  engine::Prefab prefabBolla;    // one bubble, with its BollaImballaggio
  float tempoRigenerazione = 0;  // unscaled seconds before a popped sheet comes back
  float marginTop = 0, marginLeft = 0, distanzaX = 0, distanzaY = 0;  // world units
  std::vector<WrapBubllesSpriteData> wrapBubllesSpriteData;           // the skins
  std::vector<engine::Ref<engine::GameObject>> SelectionButtonImage;  // mark per skin
  std::vector<engine::Ref<engine::GameObject>> AD;                    // watch-ad badge per skin
  engine::Ref<engine::TextMesh> scrittaBolle;                         // shows scoppiateTotale
  std::vector<engine::AudioClipPtr> suoniBolla;                       // pops
  engine::AudioClipPtr suonoApplauso;
  // Channel 0 applause, channel 1 pops.
  std::vector<engine::Ref<engine::AudioSource>> AudioSourcesClips;
  engine::Ref<engine::GameObject> tutorialHand;
  // The counted countdown: the scene sets its pop-up, text and times.
  shell::GameplayAdCountdown countdown;

  // State.
  std::vector<engine::Ref<engine::GameObject>> bolle;  // index row * yColonne + column
  std::vector<engine::Ref<BollaImballaggio>> bolleImballaggio;
  int scoppiate = 0;        // popped on the current sheet
  int scoppiateTotale = 0;  // popped in this visit
  int bolleDaGenerare = 0;  // bubbles a sheet
  shell::RewardedItemUnlock unlock{*this};

  // Sheets counted toward the gameplay ad (for the run), and whether it is armed.
  int adCount() const { return countdown.adCount(); }
  bool isLoadAd() const { return countdown.isLoadAd(); }
  // The locked skin asked for last.
  int UnlockWrapIndex() const { return unlock.rememberedIndex; }

  void Awake() override;
  void Start() override;
  // Touches pop the bubbles under them; the countdown ticks.
  void Update() override;
  void OnDestroy() override;

  // Bound to the skin buttons: a locked skin asks for a rewarded ad, an open
  // one is chosen and the sheet made whole in it.
  void GenerateNewBubbleWrap(int shapeIndex);
  // The reward: the remembered skin is unlocked and chosen.
  void UnlockBubbles();

  // A bubble popped: vibration, the counts, the sheet's end, a pop sound.
  void Burst();
  // Plays `clip` on a channel unless that channel is still playing.
  void PlayOnChannel(const engine::AudioClipPtr& clip, float volume, int channel);
  // The chosen skin (the first one when the stored choice is outside the skins).
  const WrapBubllesSpriteData* CurrentSkin() const;

 private:
  void BuildSheet();
  void MakeSheetWhole(int skin);
  void ApplySkin(int skin);
  void ShowCount();
  engine::Routine Regenerate();
  int SelectedSkin() const;

  engine::RoutineHandle regeneration_;
  static inline engine::Ref<GestoreBubbleWrap> instance_;
};

// The template of one bubble of `sheet`: its BollaImballaggio with the sheet
// and the camera it is touched through, a sprite renderer and a circle
// collider of `radius` world units.
engine::Prefab BubbleTemplate(GestoreBubbleWrap& sheet, engine::Camera& camera, float radius);

}  // namespace toys
