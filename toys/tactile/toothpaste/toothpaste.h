#pragma once
// The toothpaste tube: holding a sector of the tube squeezes it, pushing its
// paste towards the nozzle (into the first sector on the way that is not
// full) and out; the paste ribbon and its shadow show as much of themselves
// as has come out, through their materials' cut-off ("_CutOff" on the paste,
// "_Cutoff" on the shadow: 1 shows nothing, 0 all). When the tube is nearly
// empty the camera swings away and back to a full tube. Every third tube arms
// the countdown to the "ToothPaste_GamePlay" interstitial.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::toothpaste {

class Toothpaste : public engine::Behaviour {
 public:
  Toothpaste();
  static inline engine::Ref<Toothpaste> Instance;

  // Authored.
  // Paste in each sector, 0 to about 100; sector 0 is farthest from the
  // nozzle, the last one at the nozzle.
  std::vector<float> settori;
  // mesh[0] is the tube, with one blend shape per sector.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> mesh;
  float velocitaSgonfio = 10;  // how fast a held sector empties, per second
  engine::MaterialPtr materialeDentifricio, materialeOmbra;
  engine::Ref<engine::Transform> telecamera;
  // The camera's swing at a tube change: how far along x, and how long each way.
  float swingDistance = 0, swingSeconds = 0;
  std::vector<engine::AudioClipPtr> suoni;
  // The counted countdown (finished tubes); pop-up, label and times authored.
  shell::GameplayAdCountdown adCountdown;

  // State.
  engine::Ref<engine::SkinnedMeshRenderer> _deformablemesh;
  float pastaUscita = 0;  // paste pushed out of this tube
  float pastaDentro = 0;  // paste a full tube holds
  bool isRecharging = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Squeezes sector `settorePremuto` for this frame (the touch areas call it
  // every frame a sector is held).
  void PremiTubo(int settorePremuto);
  // A squeeze sound, never over the last one.
  void Suona();
  // The paste steps.
  void GonfiaSettore(int settoreDaGonfiare, float quantita);
  void EsciPasta(float quantita);
  void ResetTubo();

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

 private:
  engine::Routine FineTubo();
  void SetCutOffs(float value);
  float home_x_ = 0;
};

}  // namespace toys::toothpaste
