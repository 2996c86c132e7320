#pragma once
// The grass-cutting toy: a lawn of single blades laid on a jittered grid,
// a dragged mower whose body follows its cutting head, blades cut by the
// head's trigger, the lawn growing back once every blade is cut, and a
// maintenance panel every second lawn. Every third lawn arms a gameplay
// interstitial.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "shell/gameplay_ad_countdown.h"
#include "toys/tactile/base/touchable.h"

namespace toys {

// The cells of a lawn: rows from the top-left corner's z down to (not
// reaching) the bottom-right corner's z, blades from its x up to (not
// reaching) the other x. A spacing that is not a positive number lays none.
struct GrigliaPrato {
  struct Cella {
    float x, z;
  };
  static bool Valid(float gap_tra_righe, float distanza_tra_fili);
  // The cells in laying order, at most `limite` of them.
  static std::vector<Cella> Celle(engine::Vector3 alto_sx, engine::Vector3 basso_dx,
                                  float gap_tra_righe, float distanza_tra_fili, int limite);
};

class TagliaErba : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::Transform> cesoie;  // the cutting head
  engine::Ref<engine::Transform> mesh;    // the mower body
  float damping = 1;
  std::vector<engine::Ref<engine::Transform>> ruote;
  engine::Prefab bladeTemplate;
  engine::Ref<engine::Transform> containerFili;
  engine::Ref<engine::Transform> angoloAltoSx, angoloBassoDx;
  float gapTraRighe = 0, distanzaTraFili = 0;
  int maxFili = 4000;  // blades laid at most
  engine::Ref<engine::ParticleSystem> particelleErba;
  engine::Ref<engine::AudioSource> altoparlante;
  float volumeMinimo = 0.2f, volumeMassimo = 1;
  engine::Ref<engine::TextMesh> scrittaPunti;
  float intervalloUpdateScritta = 1;
  engine::Ref<engine::Transform> telecamera, posizioneCameraIniziale, posizioneCameraFinale;
  engine::Ref<engine::GameObject> maintenancePanel;
  // The counted countdown ("GoFarming_GamePlay"): the scene sets its pop-up and times.
  shell::GameplayAdCountdown countdown;

  // State.
  std::vector<engine::Ref<engine::GameObject>> fili;
  int numeroFili = 0;
  int filiTagliati = 0;
  float metriTagliati = 0;
  float timerUpdateScritta = 0;
  bool inizializzato = false;
  int _totalGames = 0;

  static constexpr int kBladesPerFrame = 50;
  static constexpr float kBodyFollowDistance = 0.8f, kTurnDistance = 0.2f;

  TagliaErba();
  void Start() override;
  void Update() override;

  void Muovi(const Tocco& tocco);
  void Emetti(int val);
  void GeneraPrato();
  void ResetPrato();
  void Continue();
  // A blade entered the head's trigger.
  void Taglia(engine::GameObject& filo);

  bool isLoadAd() const { return countdown.isLoadAd(); }

 private:
  engine::Routine Genera();
  engine::Routine Ricresci();
  engine::RoutineHandle layout_, regrowth_;
};

// The cutting head's trigger: each blade entering it is cut once.
class Cesoie : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  engine::Ref<TagliaErba> scriptTagliaErba;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace toys
