/*
 * Assembles the playable scene in code. A carrier holds the physics body, the touch box and one
 * recogniser per finger, and the deforming mesh hangs under it, so moving or turning the carrier
 * moves the ball. A separate controller object runs StretchBall, whose references are filled in
 * here. The recognisers feed their events to that controller, and the grab area reads its finger
 * flags to size the box. The canvas adds the ad countdown and one button per skin, in the same
 * order as the controller's skin list.
 */
#include "toys/tactile/stretchball/content/stretchball_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/base/touchable.h"
#include "toys/tactile/stretchball/content/stretchball_look.h"
#include "toys/tactile/stretchball/grab_area.h"
#include "toys/tactile/stretchball/stretch_ball.h"

namespace stretchball::content {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kBackdrop{0.93f, 0.90f, 0.98f, 1};
// The ball's flight: free for a moment, braked near the centre, else called back.
constexpr float kMaxTimerRitorno = 0.35f;
// A launch at the full speed of 20 covers about 7 units in its 0.35 free seconds, far beyond this
// radius, so it is called back rather than braked.
constexpr float kDistanzaRitorno = 0.35f;
constexpr float kPotenzaFrizione = 3;
// With 30 units of speed per unit of stretch, the cap is reached at a stretch of about 0.67.
constexpr float kMaxVelocita = 20;
// The touch area: the ball's size at rest, the screen's while a finger is on.
constexpr Vector3 kGrabRest{2.3f, 0.05f, 2.3f};
constexpr Vector3 kGrabHeld{40, 0.05f, 40};

// The two saw parts mirror each other, 95 to 140 and then 140 to 95, so the looped clip ends where
// it began.
engine::AudioClipPtr StretchSound() {
  using engine::Waveform;
  using engine::clip_recipes::Part;
  const engine::Envelope held{0.05f, 0, 1, 0.05f};
  return toys::kit::Clip("stretchball-stretch",
                         {Part(Waveform::Saw, 95, 140, 0.6f, 0, 0.5f, held),
                          Part(Waveform::Saw, 140, 95, 0.6f, 0.6f, 0.5f, held),
                          Part(Waveform::PinkNoise, 440, 0, 1.2f, 0, 0.25f, held)},
                         0.5f);
}

// The same number serves as touch index and mouse button, so the second mouse button stands in for
// finger 1. World mode matters because StretchBall works from the touch's world position.
void BindFinger(GameObject& carrier, StretchBall& ball, int finger) {
  auto& t = carrier.AddComponent<toys::Touchable>();
  t.tipoInput = toys::TipoInput::World;
  t.indiceTocco = finger;
  t.mousePulsante = finger;
  t.onPress.Bind(ball, &StretchBall::EntraTocco, "StretchBall.EntraTocco");
  t.onKeep.Bind(ball, &StretchBall::Deforma, "StretchBall.Deforma");
  t.onRelease.Bind(ball, &StretchBall::EsciTocco, "StretchBall.EsciTocco");
}

}  // namespace

void BuildStretchBallScene(engine::Scene& scene) {
  toys::kit::MakeStage(scene, kBackdrop, 60);
  const std::vector<BallSkin>& skins = Skins();

  GameObject& centre = scene.Create("Centro");
  GameObject& carrier = scene.Create("PallaContainer");
  // The carrier's local y stays on the view axis (it turns with the world
  // forward as its up), so its flat touch area always faces the camera.
  carrier.transform().LookAt({0, -1, 0}, Vector3::Forward());
  auto& body = carrier.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  // The turn is set directly by StretchBall while a finger pulls, so physics must not rotate the
  // body as well. Without gravity or drag, the launch speed holds until StretchBall changes it.
  body.SetFreezeRotation(true);
  body.SetDrag(0);
  auto& area = carrier.AddComponent<engine::BoxCollider>();
  area.SetSize(kGrabRest);

  auto material = engine::Material::Make(kMatCapShader);
  material->SetName("StretchBall");
  material->SetColor(skins[0].tint);
  GameObject& ball_go = scene.Create("Palla", &carrier.transform());
  auto& skinned = ball_go.AddComponent<engine::SkinnedMeshRenderer>();
  skinned.SetSharedMesh(MakeBallMesh());
  skinned.SetSharedMaterial(material);

  GameObject& sound_go = scene.Create("StretchSound");
  auto& sound = sound_go.AddComponent<engine::AudioSource>();
  sound.SetClip(StretchSound());
  sound.SetLoop(true);
  // The loop runs silently from the start. StretchBall only moves the volume and never starts the
  // clip, so both this and the zero volume are needed.
  sound.SetPlayOnAwake(true);
  sound.SetVolume(0);

  GameObject& controller = scene.Create("StretchBall");
  auto& ball = controller.AddComponent<StretchBall>();
  ball.palla = &ball_go.transform();
  ball.pallaContainer = &carrier.transform();
  ball.centro = &centre.transform();
  ball.meshPalla = &skinned;
  ball.materiale = material;
  ball.myAudio = &sound;
  ball.potenzaFrizione = kPotenzaFrizione;
  ball.maxVelocita = kMaxVelocita;
  ball.distanzaRitorno = kDistanzaRitorno;
  ball.maxTimerRitorno = kMaxTimerRitorno;
  ball.countdown.delayPopUpDisplay = 60;
  ball.countdown.resetTime = 60;
  BindFinger(carrier, ball, 0);
  BindFinger(carrier, ball, 1);
  auto& grab = carrier.AddComponent<StretchGrabArea>();
  grab.ball = &ball;
  grab.area = &area;
  grab.restSize = kGrabRest;
  grab.heldSize = kGrabHeld;

  GameObject& canvas = ui::MakeCanvas(scene, "StretchCanvas", 0);
  engine::Transform* root = &canvas.transform();
  shell::room::MakeAdCountdownPopUp(scene, root, ball.countdown,
                                    engine::ui::At::Top({0, -440}, {640, 120}));
  std::vector<Color> swatches;
  for (const BallSkin& s : skins) swatches.push_back(s.tint);
  auto row = toys::kit::MakeSkinRow(scene, root, "Ball", swatches, 120);
  for (size_t i = 0; i < skins.size(); ++i) {
    TextureDataStretch data;
    data.NormalTexture = skins[i].resting;
    data.DeformAbleTexture = skins[i].stretched;
    // Skin 0 needs no ad: its badge is hidden and its adIcons stays empty.
    if (i > 0)
      data.adIcons = row[i].badge;
    else
      row[i].badge->SetActive(false);
    data.selectedImg = row[i].mark;
    ball._textureData.push_back(data);
    // The lambda keeps its own copy of the index, which must match the entry just pushed, since
    // GenerateStretchBall uses it to look up _textureData.
    int index = static_cast<int>(i);
    row[i].button->onClick.Bind(
        ball, [index](StretchBall& b) { b.GenerateStretchBall(index); },
        "StretchBall.GenerateStretchBall");
  }
  // The look the material starts with follows the stored skin.
  int stored = shell::DataController::StretchBall();
  // An index out of range leaves the tint of skin 0 set above, the same skin StretchBall::Start
  // falls back to.
  if (stored >= 0 && stored < static_cast<int>(skins.size()))
    material->SetColor(skins[static_cast<size_t>(stored)].tint);
}

}  // namespace stretchball::content
