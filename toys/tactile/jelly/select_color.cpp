/*
 * Finds the swatch under a held pointer and passes its index to ChangeColor, which applies that
 * entry of the parallel lists to the mesh sprite, the tinted sprites, the particles and the
 * camera.
 */
#include "toys/tactile/jelly/select_color.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace jelly {

void SelectColor::Start() {
  if (target) meshLink = target->GetComponent<engine::SoftSpriteMeshLink>();
}

void SelectColor::Update() {
  if (!engine::Input::GetMouseButton(0) || selectableColliders.empty() || !target) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vector3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
  for (int i = 0; i < static_cast<int>(selectableColliders.size()); ++i) {
    // Skipping the current swatch means that holding the pointer there recolours once, not every
    // frame.
    if (i == selectedCollider) continue;
    engine::BoxCollider2D* c = selectableColliders[static_cast<size_t>(i)].get();
    if (c && c->OverlapPoint({p.x, p.y})) ChangeColor(i);
  }
}

void SelectColor::ChangeColor(int selectedIndex) {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(selectableColliders.size())) return;
  const auto i = static_cast<size_t>(selectedIndex);
  selectedCollider = selectedIndex;
  if (meshLink && i < spriteIndices.size()) meshLink->SelectSprite(spriteIndices[i]);
  // Each list is checked for length separately, so a shorter one skips its own part of the change.
  if (i < SelectableColors.size()) {
    for (auto& s : sprites)
      if (s) s->color = SelectableColors[i];
    for (auto& ps : particleSystems)
      if (ps) ps->main.startColor = SelectableColors[i];
  }
  if (i < BackgroundColors.size())
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = BackgroundColors[i];
}

}  // namespace jelly
