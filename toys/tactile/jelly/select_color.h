#pragma once
// The jelly's colour picker: holding the pointer on a swatch recolours the
// jelly (its sprite on the soft body's mesh), its decorations and particles,
// and the camera's background.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/softbody2d/sprite_mesh_link.h"

namespace jelly {

class SelectColor : public engine::Behaviour {
 public:
  std::vector<engine::Color> SelectableColors;
  std::vector<engine::Color> BackgroundColors;
  std::vector<engine::Ref<engine::BoxCollider2D>> selectableColliders;  // one per swatch
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::SoftSpriteMeshLink> meshLink;  // from `target` when it starts
  std::vector<int> spriteIndices;                    // the mesh sprite of each swatch
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
  int selectedCollider = 0;

  void ChangeColor(int selectedIndex);

  void Start() override;
  void Update() override;
};

}  // namespace jelly
