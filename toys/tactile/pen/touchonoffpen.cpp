/*
 * Turns a mouse press into a ray from the main camera and, when it lands on this object or its
 * children, toggles the pen. The animator's "up" and "down" flags are the only record of the
 * state, so Press reads them and flips both together. The trail, particles and click follow the
 * branch taken.
 */
#include "toys/tactile/pen/touchonoffpen.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace toys::pen {

touchonoffpen::touchonoffpen() {
  adCountdown.form = shell::GameplayAdCountdown::Form::Taps;
  adCountdown.placement = "LampButton_GamePlay";
  adCountdown.counterKey = "touchonoffpen";
}

void touchonoffpen::Start() {
  if (tr) tr->SetEnabled(true);
}

bool touchonoffpen::HitsPen() const {
  engine::GameObject* go = hit.gameObject();
  // The collider sits on a child, so the search climbs from the object hit to this one.
  for (engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &gameObject()) return true;
  return false;
}

void touchonoffpen::Update() {
  // Only an armed countdown needs ticking; before that, presses move it.
  if (adCountdown.isLoadAd()) adCountdown.Tick();
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  hit = {};
  if (engine::Physics::Raycast(ray, hit) && HitsPen()) Press();
}

void touchonoffpen::Press() {
  adCountdown.CountEvent();
  if (!anim) return;
  auto play = [this](const engine::AudioClipPtr& clip) {
    if (adsourc && clip) adsourc->PlayOneShot(clip);
  };
  if (anim->GetBool("up")) {
    if (particle) {
      particle->SetActive(false);
      particle->SetActive(true);
    }
    anim->SetBool("down", true);
    anim->SetBool("up", false);
    // The ink hidden by the lift is dropped, so the new line does not start
    // with a stroke from where the pen was lifted.
    if (tr) {
      tr->Clear();
      tr->SetEnabled(true);
    }
    play(penon);
  } else if (anim->GetBool("down")) {
    if (tr) tr->SetEnabled(false);
    anim->SetBool("up", true);
    anim->SetBool("down", false);
    play(penoff);
  }
}

}  // namespace toys::pen
