// The toothpaste tube: a tube lying across the top of the view, its crimped
// end at the left and the nozzle at the right, over a toothbrush. Holding a
// sector of the tube squeezes it (one touch area per sector); the paste comes
// out of the nozzle and lies down along the brush's bristles, its shadow
// under it.
#include "toys/tactile/toothpaste/content/toothpaste_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/effects.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/sound_and_settings.h"
#include "toys/tactile/toothpaste/paste_ribbon.h"
#include "toys/tactile/toothpaste/toothpaste.h"

namespace toys::toothpaste::content {
namespace {

namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

constexpr float kHalfHeight = 9.6f;
// The tube: from its crimped end to its shoulder along x, at height kTubeY.
constexpr float kTubeLeft = -4.2f, kTubeRight = 2.4f, kTubeY = 3.2f;
constexpr float kTubeRadiusY = 0.85f, kTubeRadiusZ = 0.55f;
constexpr int kRingsPerSector = 8, kRingPoints = 18;
// How far a fully squeezed sector's middle closes (share of the radius).
constexpr float kSqueezeY = 0.78f, kSqueezeZ = 0.4f;
constexpr Vector3 kNozzle{3.25f, kTubeY, 0};
constexpr float kBristlesY = -0.55f;

constexpr Color kTubeWhite{0.97f, 0.97f, 0.98f, 1};
constexpr Color kTubeBand{0.22f, 0.47f, 0.90f, 1};
constexpr Color kPaste{0.98f, 0.99f, 1.0f, 1};
constexpr Color kPasteStripe{0.36f, 0.75f, 0.95f, 1};

float SectorWidth() { return (kTubeRight - kTubeLeft) / kSectors; }

// The tube's mesh: rings of points around its axis, sector 0 at the left;
// blend shape i pinches the rings of sector i towards the axis, most at its
// middle, none at its borders.
engine::MeshPtr TubeMesh() {
  auto m = engine::Mesh::Make("ToothpasteTube");
  const int rings = kSectors * kRingsPerSector + 1;
  for (int r = 0; r < rings; ++r) {
    float x = kTubeLeft + (kTubeRight - kTubeLeft) * r / (rings - 1);
    // The crimped end flattens into a seam.
    float flat = r == 0 ? 0.25f : r == 1 ? 0.75f : 1.f;
    for (int k = 0; k < kRingPoints; ++k) {
      float a = 6.2831853f * k / kRingPoints;
      m->vertices.push_back({x, kTubeRadiusY * std::sin(a), kTubeRadiusZ * flat * std::cos(a)});
      bool band = r > rings - 2 * kRingsPerSector / 2 - 2;
      m->colors.push_back(band ? kTubeBand : kTubeWhite);
      m->uv.push_back({static_cast<float>(r) / (rings - 1), static_cast<float>(k) / kRingPoints});
    }
  }
  for (int r = 0; r + 1 < rings; ++r)
    for (int k = 0; k < kRingPoints; ++k) {
      int a = r * kRingPoints + k, b = r * kRingPoints + (k + 1) % kRingPoints;
      int c = a + kRingPoints, d = b + kRingPoints;
      m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
    }
  m->RecalculateNormals();
  for (int s = 0; s < kSectors; ++s) {
    std::vector<Vector3> delta(m->vertices.size());
    for (int r = s * kRingsPerSector; r <= (s + 1) * kRingsPerSector; ++r) {
      float local = static_cast<float>(r - s * kRingsPerSector) / kRingsPerSector;
      float pinch = std::sin(3.14159265f * local);
      for (int k = 0; k < kRingPoints; ++k) {
        const Vector3& v = m->vertices[r * kRingPoints + k];
        delta[r * kRingPoints + k] = {0, -v.y * kSqueezeY * pinch, -v.z * kSqueezeZ * pinch};
      }
    }
    m->AddBlendShapeFrame("Sector" + std::to_string(s), 100, delta);
  }
  m->RecalculateBounds();
  return m;
}

void BuildTube(engine::Scene& scene, Toothpaste& paste) {
  GameObject& tube = scene.Create("Tube");
  tube.transform().SetPosition({0, kTubeY, 0});
  auto& renderer = tube.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.SetSharedMesh(TubeMesh());
  renderer.SetSharedMaterial(kit::Paint(Color::White()));
  paste.mesh = {&renderer};
  // The crimped seam, the shoulder and the nozzle.
  kit::Solid(scene, PrimitiveType::Cube, "Seam", {0.85f, 0.86f, 0.9f, 1},
             {kTubeLeft - 0.12f, kTubeY, 0}, {0.3f, 1.8f, 0.2f});
  kit::Solid(scene, PrimitiveType::Sphere, "Shoulder", kTubeBand, {kTubeRight + 0.05f, kTubeY, 0},
             {0.9f, 1.6f, 1.1f});
  kit::Solid(scene, PrimitiveType::Cylinder, "Nozzle", kTubeWhite, {kTubeRight + 0.6f, kTubeY, 0},
             {0.42f, 0.35f, 0.42f})
      .transform()
      .SetLocalEulerAngles({0, 0, 90});

  // One touch area per sector: holding it squeezes that sector and plays the
  // squeeze sound.
  for (int s = 0; s < kSectors; ++s) {
    GameObject& area = scene.Create("Sector" + std::to_string(s));
    area.transform().SetPosition({kTubeLeft + SectorWidth() * (s + 0.5f), kTubeY, 0});
    area.AddComponent<engine::BoxCollider>().SetSize({SectorWidth(), 2.4f, 1.5f});
    auto& keep = area.AddComponent<SimpleOnKeep>();
    keep.onKeep.Bind(
        paste, [s](Toothpaste& t) { t.PremiTubo(s); }, "Toothpaste.PremiTubo");
    keep.onKeep.Bind(paste, &Toothpaste::Suona, "Toothpaste.Suona");
  }
}

void BuildBrush(engine::Scene& scene) {
  kit::Solid(scene, PrimitiveType::Cube, "Handle", p::kTeal, {-1.6f, kBristlesY - 0.75f, 0.3f},
             {7.5f, 0.45f, 0.5f});
  kit::Solid(scene, PrimitiveType::Cube, "Head", p::kTeal, {1.3f, kBristlesY - 0.6f, 0.3f},
             {4.0f, 0.35f, 0.6f});
  for (int i = 0; i < 12; ++i)
    kit::Solid(scene, PrimitiveType::Cube, "Bristle" + std::to_string(i),
               i % 2 ? Color{0.85f, 0.93f, 1.0f, 1} : Color{1, 1, 1, 1},
               {-0.45f + 0.32f * i, kBristlesY - 0.2f, 0.3f}, {0.22f, 0.6f, 0.4f});
}

// The paste's path: out of the nozzle, down onto the brush's right end and
// along the bristles to the left.
std::vector<Vector3> PastePath() {
  std::vector<Vector3> path;
  Vector3 from = kNozzle + Vector3{0.25f, 0, 0};
  const int drop = 10;
  for (int i = 0; i <= drop; ++i) {  // a falling curve
    float t = static_cast<float>(i) / drop;
    path.push_back({from.x + 0.35f * std::sin(t * 1.57f),
                    from.y + (kBristlesY + 0.3f - from.y) * t * t, -0.6f});
  }
  for (int i = 1; i <= 14; ++i)  // along the bristles, with a gentle wave
    path.push_back(
        {from.x + 0.35f - 0.3f * i, kBristlesY + 0.3f + 0.07f * std::sin(i * 1.3f), -0.6f});
  return path;
}

void BuildPaste(engine::Scene& scene, Toothpaste& paste) {
  paste.materialeDentifricio = engine::Material::Make(kPasteShader);
  paste.materialeDentifricio->SetName("Paste");
  paste.materialeDentifricio->SetColor(Color::White());
  paste.materialeOmbra = engine::Material::Make(kShadowShader);
  paste.materialeOmbra->SetName("PasteShadow");
  paste.materialeOmbra->SetColor({0.1f, 0.15f, 0.25f, 0.28f});
  paste.materialeOmbra->renderQueue = 3000;  // drawn see-through
  struct Ribbon {
    const char* name;
    engine::MaterialPtr material;
    const char* cutoff;
    Vector3 offset;
    float width;
    Color edge, middle;
  } ribbons[] = {
      {"PasteShadow",
       paste.materialeOmbra,
       "_Cutoff",
       {0.12f, -0.16f, 0.3f},
       0.5f,
       Color::White(),
       Color::White()},
      {"Paste", paste.materialeDentifricio, "_CutOff", {0, 0, 0}, 0.46f, kPasteStripe, kPaste},
  };
  for (const Ribbon& r : ribbons) {
    GameObject& go = scene.Create(r.name);
    go.transform().SetPosition(r.offset);
    go.AddComponent<engine::MeshFilter>();
    go.AddComponent<engine::MeshRenderer>();
    auto& ribbon = go.AddComponent<PasteRibbon>();
    ribbon.path = PastePath();
    ribbon.width = r.width;
    ribbon.edgeColor = r.edge;
    ribbon.middleColor = r.middle;
    ribbon.material = r.material;
    ribbon.cutoffName = r.cutoff;
  }
}

void BuildControls(engine::Scene& scene, Toothpaste& paste) {
  namespace ui = engine::ui;
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  ui::MakeText(
      scene, root, "Hint", ui::At::Bottom({0, 260}, {900, 90}),
      {.text = "Hold the tube to squeeze", .size = 44, .bold = true, .color = p::kInkSoft});
  paste.adCountdown.delayPopUpDisplay = 5;
  paste.adCountdown.resetTime = 5;
  shell::room::MakeAdCountdownPopUp(scene, root, paste.adCountdown,
                                    engine::ui::At::Top({0, -200}, {520, 120}));
}

}  // namespace

void BuildToothPaste(engine::Scene& scene) {
  // Framed on the tube and the paste, whole at 9:16 and at 9:20.
  engine::Camera& cam =
      kit::MakeWorldCamera(scene, kHalfHeight, {0.86f, 0.93f, 0.98f, 1}, {-0.2f, 0});
  kit::MakeWorldBackdrop(scene, {0.80f, 0.90f, 0.98f, 1}, {0.97f, 0.96f, 0.93f, 1}, kHalfHeight,
                         {-0.2f, 0});
  GameObject& sounds = scene.Create("Sounds");
  auto& channel = sounds.AddComponent<engine::AudioSource>();
  channel.SetPlayOnAwake(false);
  sounds.AddComponent<GestoreSuoni>().canali = {&channel};

  auto& paste = scene.Create("Toothpaste").AddComponent<Toothpaste>();
  paste.settori.assign(kSectors, 100);
  paste.velocitaSgonfio = 30;
  paste.telecamera = &cam.transform();
  paste.swingDistance = 13.97f;
  paste.swingSeconds = 0.3f;
  paste.suoni = {kit::Tone("paste-squeeze-a", engine::Waveform::PinkNoise, 0, 0, 0.35f),
                 kit::Tone("paste-squeeze-b", engine::Waveform::Sine, 240, 180, 0.3f)};
  BuildTube(scene, paste);
  BuildBrush(scene);
  BuildPaste(scene, paste);
  BuildControls(scene, paste);
  kit::AddToyFrame(scene);
}

}  // namespace toys::toothpaste::content
