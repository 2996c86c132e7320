/*
 * Turns one engine frame into a list of passes filled with render packets, then sends them to the
 * device only when their hash differs from that of the frame last drawn. Draw runs Build, Hash and
 * Submit in that order. The Emit functions append geometry through one shared writer, which
 * NewPass points at the newest pass, so a camera's geometry must be complete before another pass
 * is opened. Build may run its whole body twice: a full atlas is noticed only once everything has
 * been written, and the texture coordinates already in the vertices are then stale.
 */
#include "engine/render/frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/render_service.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"
#include "engine/render/text_painter.h"

namespace engine {
namespace {

// A fast 64-bit hash over words (frames are compared, not stored).
struct Hasher {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  // Each step depends on the hash so far, so the same words in another order give another result.
  void Mix(uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  // Hashes whole 8-byte words, then the rest padded with zeros: 11 bytes make one word and a
  // 3-byte tail. The length is mixed into the tail, so "a" and "a" followed by a zero byte differ.
  // The memcpy calls allow data of any alignment, and the n > i test keeps a null pointer with n =
  // 0 from being read.
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      Mix(v);
    }
    uint64_t tail = 0;
    if (n > i) std::memcpy(&tail, p + i, n - i);
    Mix(tail ^ n);
  }
  // Compares by representation, not by value: 0.0f and -0.0f hash differently.
  template <typename T>
  void Pod(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Str(const std::string& s) { Bytes(s.data(), s.size()); }
};

// Values are hashed together with their names, so moving a value from one property to another
// counts as a change. A texture adds only its id, or 0 when null; a change of its pixels reaches
// the frame hash through the upload counter instead.
void HashMaterial(Hasher& h, const Material& m) {
  h.Str(m.shader());
  for (const auto& [k, v] : m.floats()) {
    h.Str(k);
    h.Pod(v);
  }
  for (const auto& [k, v] : m.vectors()) {
    h.Str(k);
    h.Pod(v);
  }
  for (const auto& [k, v] : m.colors()) {
    h.Str(k);
    h.Pod(v);
  }
  for (const auto& [k, v] : m.textures()) {
    h.Str(k);
    h.Mix(v ? v->textureId() : 0);
  }
  for (const auto& k : m.shaderKeywords()) h.Str(k);
}

// A camera's pixel rect, rounded to whole pixels.
PixelRect Viewport(const Rect& r) {
  // The four values are rounded one by one, halves away from zero: a width of 100.5 becomes 101.
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

// The sky is one flat clear colour. The skybox material's "_Tint" wins over its main colour, and
// without a skybox the camera's background colour is kept.
Color SkyColor(const RenderService& service, const Camera& cam) {
  Color bg = cam.backgroundColor;
  if (cam.clearFlags == CameraClearFlags::Skybox && service.skybox)
    bg = service.skybox->HasProperty("_Tint") ? service.skybox->GetColor("_Tint")
                                              : service.skybox->color();
  return bg;
}

// Per camera while its draw list is written.
struct CameraContext {
  // The references lead to members of the renderer and to the camera, so a context is good only
  // during the BuildCamera call that makes it.
  RenderService& service;
  const Camera& cam;
  FrameResources& res;
  PacketWriter& w;
  FrameStats& stats;
  std::unordered_set<std::string>& reported;
  // This and pixels are indices into the matrices of the camera's own pass, not matrices, and mean
  // nothing in another pass's batch.
  uint16_t view_proj = 0;  // world to clip
  uint16_t pixels = 0;     // the camera's pixel rect to clip
  Rect rect;               // the camera's pixel rect
  Vector3 right, up;       // camera axes in the world
};

// The program for a material (and the name of the authored shader, if any).
void ResolveProgram(CameraContext& c, const Material* mat, BuiltinProgram fallback, DrawState& st) {
  // The choices go in order: a replacement shader from the camera, a built-in program, an authored
  // shader, and last the error program. Callers test st.shader afterwards: it is non-null only for
  // an authored shader, and that decides which texture and colour they supply.
  st.shader = nullptr;
  st.material = nullptr;
  st.builtin = fallback;
  const std::string* name = mat ? &mat->shader() : nullptr;
  const std::string& replacement = c.cam.replacementShader();
  bool replaced = false;
  // With an empty tag the replacement applies to everything, even a renderer without a material.
  // With a tag it applies only where the material's own shader carries that tag.
  if (!replacement.empty() &&
      (c.cam.replacementTag().empty() ||
       (name && ShaderLibrary::Global().HasTag(*name, c.cam.replacementTag())))) {
    name = &replacement;
    replaced = true;
  }
  // Neither a material nor a replacement: the caller's fallback stays.
  if (!name) return;
  BuiltinProgram b;
  if (BuiltinForShader(*name, b)) {
    // Sprites and particles keep their own program under a built-in material.
    if (replaced || (fallback != BuiltinProgram::Sprite && fallback != BuiltinProgram::Particles))
      st.builtin = b;
    return;
  }
  if (ShaderLibrary::Global().Has(*name)) {
    // A pointer to the string inside the material or camera, not a copy. Hash and Submit read it
    // later, so the owner has to outlive the built frame. The material may be null here when a
    // replacement shader was chosen.
    st.shader = name;
    st.material = mat;
    return;
  }
  // insert reports true only for a new name, so each missing shader is logged once per renderer
  // and not on every frame.
  if (c.reported.insert(*name).second)
    Log::Errorf("drawing: no shader named \"", *name, "\"",
                mat && !mat->name().empty() ? " (material \"" + mat->name() + "\")" : std::string(),
                "; it is drawn in the error colour");
  st.builtin = BuiltinProgram::Error;
}

// Material textures an authored shader samples, made ready before drawing.
void PrepareMaterialTextures(FrameResources& res, const Material* mat) {
  // The returned handles are dropped on purpose: the call creates or refreshes the textures.
  // FrameResources::Resolve only looks them up later and gives 0 for one that was not made ready.
  if (!mat) return;
  for (const auto& [name, tex] : mat->textures()) res.Texture(tex);
}

// The corners are moved to world space here, so sprites share the camera's view_proj matrix and
// need none of their own, unlike meshes.
void EmitSprite(CameraContext& c, SpriteRenderer& sr) {
  if (!sr.sprite()) return;
  const Sprite& sprite = *sr.sprite();
  const Material* mat = sr.sharedMaterial().get();
  DrawState st;
  st.clipMatrix = c.view_proj;
  ResolveProgram(c, mat, BuiltinProgram::Sprite, st);
  TextureRegion region;
  Color col = sr.color;
  // An authored shader gets the sprite as a texture of its own, with coordinates from 0 to 1, and
  // reads the material's values itself. Otherwise the sprite comes from the shared atlas and the
  // material colour is multiplied into the vertices.
  if (st.shader) {
    region = c.res.SpriteTexture(sr.sprite());
    PrepareMaterialTextures(c.res, mat);
  } else {
    region = c.res.Sprite(sr.sprite());
    if (mat) col = col * mat->color();
  }
  st.texture = region.texture;
  Vector2 size = sprite.worldSize(), pivot = sprite.pivot();
  // The pivot is a fraction of the size and lands on the local origin: a 2 by 1 sprite with pivot
  // (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
  float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
  Matrix4x4 m = sr.transform().localToWorldMatrix();
  // Flipping swaps the texture coordinates only; the quad stays where it is. With flipX the left
  // corners get u = 1 and the right ones u = 0.
  float ua = sr.flipX ? 1.f : 0.f, ub = 1.f - ua, va = sr.flipY ? 1.f : 0.f, vb = 1.f - va;
  const Vector3 p[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                        m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
  const float u[4] = {ua, ub, ub, ua}, v[4] = {va, va, vb, vb};
  Vertex q[4];
  for (int k = 0; k < 4; ++k)
    q[k] = MakeVertex(p[k].x, p[k].y, p[k].z, region.U(u[k]), region.V(v[k]), col);
  c.w.SetState(st);
  c.w.Quad(q);
  ++c.stats.sprites;
}

// Vertices are written in model space and placed by two matrices per mesh, one to clip space and
// one to the world.
void EmitMesh(CameraContext& c, Renderer& r) {
  const Mesh* mesh = nullptr;
  const std::vector<Vector3>* verts = nullptr;
  const std::vector<Vector3>* norms = nullptr;
  if (r.kind() == RendererKind::Mesh) {
    mesh = static_cast<MeshRenderer&>(r).mesh();
    if (!mesh) return;
    verts = &mesh->vertices;
    norms = &mesh->normals;
  } else {
    auto& smr = static_cast<SkinnedMeshRenderer&>(r);
    if (!smr.sharedMesh()) return;
    mesh = smr.sharedMesh().get();
    // Only positions and normals are deformed; uv, colours and triangles still come from the
    // shared mesh.
    verts = &smr.deformedVertices();
    norms = &smr.deformedNormals();
  }
  const Material* mat = r.sharedMaterial().get();
  DrawState st;
  ResolveProgram(c, mat, BuiltinProgram::Lit, st);
  Color base = Color::White();
  TextureRegion region = c.res.White();
  // Under an authored shader the base colour stays white, since the material is passed along with
  // the state. For the built-in programs the material colour goes into the vertices, and Unlit
  // leaves the main texture out. Without a texture the white region keeps the colours unchanged.
  if (st.shader) {
    PrepareMaterialTextures(c.res, mat);
    if (mat && mat->mainTexture()) region = {c.res.Texture(mat->mainTexture()), 0, 1, 0, 1};
  } else if (mat) {
    base = mat->color();
    if (mat->mainTexture() && st.builtin != BuiltinProgram::Unlit)
      region = {c.res.Texture(mat->mainTexture()), 0, 1, 0, 1};
  }
  Matrix4x4 model = r.transform().localToWorldMatrix();
  // A reference into the batch's own matrix list. It is used up before the first AddMatrix starts,
  // because adding to the list may move its contents.
  const Matrix4x4& vp = c.w.batch().matrices[c.view_proj];
  st.clipMatrix = c.w.AddMatrix(vp * model);
  st.modelMatrix = c.w.AddMatrix(model);
  st.texture = region.texture;
  st.depthTest = true;
  // A see-through mesh is tested against depth but does not write it, so it cannot hide what is
  // drawn behind it later.
  st.depthWrite = base.a >= 1.f;
  st.cullBack = true;
  size_t nv = verts->size();
  // Each optional stream counts only if it has exactly one entry per vertex. If not, uv falls back
  // to the texture's middle and colours to the base colour, and normals are not set here.
  bool has_normals = norms->size() == nv, has_uv = mesh->uv.size() == nv,
       has_colors = mesh->colors.size() == nv;
  uint32_t first;
  // first is where this mesh begins in the batch's vertices. Mesh indices count from 0, so it is
  // added to each of them below.
  Vertex* out = c.w.Vertices(static_cast<int>(nv), first);
  for (size_t i = 0; i < nv; ++i) {
    const Vector3& p = (*verts)[i];
    Vector2 uv = has_uv ? mesh->uv[i] : Vector2{0.5f, 0.5f};
    Color col = has_colors ? base * mesh->colors[i] : base;
    out[i] = MakeVertex(p.x, p.y, p.z, region.U(uv.x), region.V(uv.y), col);
    if (has_normals) {
      out[i].nx = (*norms)[i].x;
      out[i].ny = (*norms)[i].y;
      out[i].nz = (*norms)[i].z;
    }
  }
  c.w.SetState(st);
  c.w.Break();
  const auto& tris = mesh->triangles;
  int drawn = 0;
  // An incomplete triple at the end is ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    int a = tris[t], b = tris[t + 1], d = tris[t + 2];
    // A triangle with an index outside the vertices is skipped and the others are still drawn.
    // Negative values need their own test: (-1, 0, 1) has a largest index of 1, which would pass.
    if (a < 0 || b < 0 || d < 0 || static_cast<size_t>(std::max({a, b, d})) >= nv) continue;
    c.w.Triangle(first + a, first + b, first + d);
    ++drawn;
  }
  c.stats.triangles += drawn;
  ++c.stats.meshes;
}

// A strip through target pixels (y up) with per-point widths and colours.
void EmitStrip(CameraContext& c, const PixelStrip& strip) {
  // Each point becomes two vertices, one on either side, and each pair of neighbouring points two
  // triangles: 4 points make 8 vertices and 6 triangles.
  const std::vector<Vector2>& pts = strip.points;
  const std::vector<float>& widths = strip.widths;
  const std::vector<Color>& colors = strip.colors;
  size_t n = pts.size();
  if (n < 2) return;
  DrawState st;
  st.builtin = BuiltinProgram::Lines;
  st.clipMatrix = c.pixels;
  TextureRegion white = c.res.White();
  st.texture = white.texture;
  c.w.SetState(st);
  uint32_t base;
  Vertex* v = c.w.Vertices(static_cast<int>(n * 2), base);
  // The direction from a to b turned a quarter to the left, at length 1: a step of (3, 4) gives
  // (-0.8, 0.6). Points that coincide have no direction and give zero, which avoids dividing by
  // zero.
  auto seg_normal = [&](size_t a, size_t b) {
    Vector2 d = pts[b] - pts[a];
    float len = d.Magnitude();
    return len > 1e-6f ? Vector2{-d.y / len, d.x / len} : Vector2{0, 0};
  };
  for (size_t i = 0; i < n; ++i) {
    // Averaged normal of the neighbouring segments, lengthened at bends.
    Vector2 n1 = i > 0 ? seg_normal(i - 1, i) : seg_normal(i, i + 1);
    // The first and last points have one segment only, so both normals are the same there.
    Vector2 n2 = i + 1 < n ? seg_normal(i, i + 1) : n1;
    Vector2 nn = n1 + n2;
    float len = nn.Magnitude();
    // The normals cancel where the strip turns straight back, or both are zero at repeated points.
    // One of them is then used as it is, the second unless it is zero.
    if (len < 1e-6f)
      nn = n2.x == 0 && n2.y == 0 ? n1 : n2;
    else
      nn = nn / len;
    // Dividing by the cosine keeps the strip's width through a bend: at a right angle it is about
    // 0.707, so a width of 10 puts the vertices 7.07 from the point, not 5. The floor of 0.5 caps
    // that distance at the full width, so sharp bends grow no long spikes.
    float cosang = nn.x * n2.x + nn.y * n2.y;
    float k = 0.5f * widths[i] / std::max(std::fabs(cosang), 0.5f);
    v[i * 2] =
        MakeVertex(pts[i].x + nn.x * k, pts[i].y + nn.y * k, 0, white.s0, white.tTop, colors[i]);
    v[i * 2 + 1] =
        MakeVertex(pts[i].x - nn.x * k, pts[i].y - nn.y * k, 0, white.s0, white.tTop, colors[i]);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // a and a + 1 are the two sides at point i, a + 2 and a + 3 those at the next. With base 10
    // and i = 1 the triangles are (12, 13, 14) and (13, 15, 14).
    uint32_t a = base + static_cast<uint32_t>(i) * 2;
    c.w.Triangle(a, a + 1, a + 2);
    c.w.Triangle(a + 1, a + 3, a + 2);
  }
  ++c.stats.lines;
}

// World point to the camera's target pixels; false behind the camera.
bool ToPixels(const Camera& cam, Vector3 world, Vector2& out, float& depth) {
  // out and depth are filled even when the result is false; the line loop still uses them before
  // it stops. The limit is half the near distance, so 0.3 accepts depths from 0.15. An
  // orthographic camera accepts any depth.
  Vector3 s = cam.WorldToScreenPoint(world);
  out = {s.x, s.y};
  depth = s.z;
  return cam.orthographic || s.z >= cam.nearClipPlane * 0.5f;
}

void EmitParticles(CameraContext& c, ParticleSystem& ps) {
  if (ps.particleCount() == 0) return;
  DrawState st;
  st.clipMatrix = c.view_proj;
  ResolveProgram(c, ps.sharedMaterial().get(), BuiltinProgram::Particles, st);
  // Unlike EmitSprite, this takes the atlas region under an authored shader too, so the quads
  // carry atlas coordinates.
  TextureRegion region = ps.particleSprite ? c.res.Sprite(ps.particleSprite) : c.res.Dot();
  if (st.shader) PrepareMaterialTextures(c.res, st.material);
  st.texture = region.texture;
  Color tint = ps.sharedMaterial() ? ps.sharedMaterial()->color() : Color::White();
  // One state serves the whole system, since its particles differ only in their vertices.
  c.w.SetState(st);
  for (const Particle& p : ps.particles()) {
    Vector3 pos = ps.ParticleWorldPosition(p);
    float h = 0.5f * ps.ParticleSize(p);
    // Built from the camera's own axes, so each quad faces the camera. A size of 2 gives h = 1 and
    // reaches one unit from the centre each way.
    Vector3 r = c.right * h, u = c.up * h;
    Color col = ps.ParticleColor(p) * tint;
    const Vector3 q[4] = {pos - r - u, pos + r - u, pos + r + u, pos - r + u};
    const Vertex v[4] = {MakeVertex(q[0].x, q[0].y, q[0].z, region.s0, region.tBottom, col),
                         MakeVertex(q[1].x, q[1].y, q[1].z, region.s1, region.tBottom, col),
                         MakeVertex(q[2].x, q[2].y, q[2].z, region.s1, region.tTop, col),
                         MakeVertex(q[3].x, q[3].y, q[3].z, region.s0, region.tTop, col)};
    c.w.Quad(v);
    ++c.stats.particles;
  }
}

void EmitTextMesh(CameraContext& c, TextMesh& tm, text::TextLayout& layout) {
  if (tm.text.empty()) return;
  Vector2 origin;
  float depth;
  // Only the object's position is projected; the text is then laid out flat in target pixels. It
  // therefore faces the camera whatever the object's rotation, and vanishes as a whole when that
  // point is behind the camera.
  if (!ToPixels(c.cam, tm.transform().position(), origin, depth)) return;
  float size = static_cast<float>(tm.effectiveFontSize());
  // Target pixels per layout pixel. Factors of 0.1 and 20 with a y scale of -1 give 2: a negative
  // scale does not mirror the text, and a zero one draws nothing.
  float scale =
      tm.worldPerPixel() * c.cam.PixelsPerUnitAt(depth) * std::fabs(tm.transform().lossyScale().y);
  if (scale <= 0) return;
  text::TextStyle style;
  style.size = size;
  style.bold = tm.fontStyle == TextMesh::Style::Bold;
  style.lineSpacing = tm.lineSpacing;
  text::Layout(tm.text, style, layout);
  // The anchor counts along rows of three: 5 is column 2, row 1. The origin is the layout's top
  // left corner, so that case moves it left by the whole scaled width and up by half the scaled
  // height.
  int col = static_cast<int>(tm.anchor) % 3, row = static_cast<int>(tm.anchor) / 3;
  TextPlacement p;
  p.width = layout.width;
  p.height = layout.height;
  p.origin = {origin.x - layout.width * scale * col * 0.5f,
              origin.y + layout.height * scale * row * 0.5f};
  p.right = {scale, 0};
  // Negative because target pixels count upwards while text lines run down.
  p.down = {0, -scale};
  p.column = tm.alignment == TextMesh::Alignment::Left     ? 0
             : tm.alignment == TextMesh::Alignment::Center ? 1
                                                           : 2;
  p.color = tm.color;
  DrawState st;
  st.clipMatrix = c.pixels;
  c.w.SetState(st);
  c.stats.texts += PaintText(c.w, c.res, layout, p);
}

}  // namespace

FrameRenderer::FrameRenderer(RenderDevice& device) : device_(device), resources_(device) {
  device_.SetShaderLibrary(&ShaderLibrary::Global());
}

// Device objects are destroyed here, so the device must outlive the renderer.
FrameRenderer::~FrameRenderer() { ReleaseResources(); }

void FrameRenderer::ReleaseResources() {
  resources_.Release();
  for (auto& t : intermediates_) {
    if (t.target) device_.DestroyTarget(t.target);
    t = {};
  }
  // The next Draw must submit even if its hash is unchanged.
  drawn_ = false;
}

// Passes are kept and reused from frame to frame. They are held by pointer so that a reference to
// one, such as the batch in BuildCamera, stays good when the list grows.
FrameRenderer::Pass& FrameRenderer::NewPass(const PassSpec& spec) {
  if (pass_count_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
  Pass& p = *passes_[pass_count_++];
  p.spec = spec;
  p.batch.Clear();
  writer_.Begin(p.batch);
  ++stats_.passes;
  return p;
}

// Returns the slot's image, which is kept between frames and replaced only when its size or sample
// count changes.
DeviceTarget FrameRenderer::Intermediate(int index, int w, int h, int samples) {
  IntermediateTarget& t = intermediates_[index];
  if (t.target && (t.w != w || t.h != h || t.samples != samples)) {
    device_.DestroyTarget(t.target);
    t.target = 0;
  }
  if (!t.target) {
    TargetSpec spec;
    spec.width = w;
    spec.height = h;
    spec.samples = samples;
    t.target = device_.CreateTarget(spec);
    t.w = w;
    t.h = h;
    t.samples = samples;
  }
  return t.target;
}

void FrameRenderer::BuildCamera(RenderService& service, Camera& cam) {
  ++stats_.cameras;
  // Target 0 is the frame itself.
  DeviceTarget dest = 0;
  int tw = width_, th = height_;
  if (cam.targetTexture) {
    dest = resources_.Target(cam.targetTexture);
    // Without a target the camera adds no pass, though it is already counted.
    if (!dest) return;
    tw = cam.targetTexture->width();
    th = cam.targetTexture->height();
  }
  bool post = false;
  for (const MaterialPtr& m : cam.postProcess) post |= m != nullptr;
  // With post-processing the scene goes to slot 0 first. The frame's sample count is used only
  // when the result ends up on the frame; for a render texture it is 0.
  DeviceTarget target = post ? Intermediate(0, tw, th, dest ? 0 : samples_) : dest;

  Rect r = cam.pixelRect();
  PassSpec spec;
  spec.target = target;
  spec.viewport = {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                   static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      spec.clearColor = true;
      spec.color = SkyColor(service, cam);
      spec.clearDepth = true;
      break;
    // The colours already on the target are kept, so this camera draws over earlier ones.
    case CameraClearFlags::Depth:
      spec.clearDepth = true;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (post && !spec.clearColor) {
    // The intermediate image starts clear.
    spec.clearColor = true;
    spec.color = Color::Clear();
  }
  Pass& pass = NewPass(spec);
  PacketBatch& batch = pass.batch;
  // Lighting.
  batch.lighting.ambient = service.ambientLight;
  for (const Light* light : service.lights()) {
    // Lights beyond the limit are left out, in the service's order.
    if (batch.lighting.count >= kMaxLights) break;
    Light4& l = batch.lighting.lights[batch.lighting.count++];
    float k = light->intensity;
    // The fourth component tells the kinds apart. A directional light stores the direction towards
    // it with 0: one shining along (0, -1, 0) gives (0, 1, 0, 0). Other lights store their
    // position with 1.
    if (light->type == LightType::Directional) {
      Vector3 d = -light->transform().forward();
      l.position = {d.x, d.y, d.z, 0};
    } else {
      Vector3 p = light->transform().position();
      l.position = {p.x, p.y, p.z, 1};
    }
    // Intensity is already multiplied into the colour, and the fourth component carries the range,
    // kept above zero.
    l.colour = {light->color.r * k, light->color.g * k, light->color.b * k,
                std::max(light->range, 1e-3f)};
  }
  batch.view = cam.worldToCameraMatrix();
  batch.cameraPosition = cam.transform().position();

  CameraContext c{service,
                  cam,
                  resources_,
                  writer_,
                  stats_,
                  reported_shaders_,
                  0,
                  0,
                  r,
                  cam.transform().right(),
                  cam.transform().up()};
  // Matrices can be added only after NewPass has pointed the writer at this batch. The view is
  // applied first, then the projection.
  c.view_proj = writer_.AddMatrix(cam.projectionMatrix() * batch.view);
  c.pixels =
      writer_.AddMatrix(Matrix4x4::Ortho(r.x, r.x + r.width, r.y, r.y + r.height, -1.f, 1.f));

  draw_list_.Build(cam, service);
  const auto& items = draw_list_.items();
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    // The item's place in the draw list; set before its geometry, because it applies to the
    // packets that follow.
    writer_.SetSortKey(static_cast<uint32_t>(i));
    switch (item.kind) {
      case RendererKind::Sprite:
        EmitSprite(c, static_cast<SpriteRenderer&>(*item.renderer));
        break;
      case RendererKind::Mesh:
      case RendererKind::SkinnedMesh:
        EmitMesh(c, *item.renderer);
        break;
      case RendererKind::Line: {
        auto& line = static_cast<LineRenderer&>(*item.renderer);
        int n = line.positionCount();
        if (n < 2) break;
        strip_.Clear();
        // A closed line visits its first point again: with 4 points k runs to 4, and 4 % 4 is
        // point 0.
        int total = line.loop ? n + 1 : n;
        bool ok = true;
        for (int k = 0; k < total && ok; ++k) {
          Vector2 px;
          float depth;
          ok = ToPixels(cam, line.WorldPosition(k % n), px, depth);
          // Progress goes by point number, not by distance: five points give 0, 0.25, 0.5, 0.75
          // and 1, however far apart they are.
          float t = total > 1 ? static_cast<float>(k) / (total - 1) : 0.f;
          float width = mathf::Lerp(line.startWidth, line.endWidth, t) * line.widthMultiplier *
                        cam.PixelsPerUnitAt(depth);
          strip_.Add(px, std::max(width, 1.f), Color::Lerp(line.startColor, line.endColor, t));
        }
        // One point behind the camera drops the whole line, since it has no usable place on the
        // target.
        if (ok) EmitStrip(c, strip_);
        break;
      }
      case RendererKind::Trail: {
        auto& trail = static_cast<TrailRenderer&>(*item.renderer);
        int n = trail.positionCount();
        // One stored point is enough, because a trail that is emitting adds the object's position
        // as another. EmitStrip turns down a strip that still has fewer than two.
        if (n < 1) break;
        strip_.Clear();
        // Newest point first: the head follows the object.
        auto add = [&](Vector3 w, float age) {
          Vector2 px;
          float depth;
          if (!ToPixels(cam, w, px, depth)) return false;
          float width = mathf::Lerp(trail.startWidth, trail.endWidth, age) * trail.widthMultiplier *
                        cam.PixelsPerUnitAt(depth);
          strip_.Add(px, width, Color::Lerp(trail.startColor, trail.endColor, age));
          return true;
        };
        bool ok = !trail.emitting || add(trail.transform().position(), 0);
        for (int k = n - 1; k >= 0 && ok; --k) ok = add(trail.GetPosition(k), trail.PointAge(k));
        if (ok) EmitStrip(c, strip_);
        break;
      }
      case RendererKind::Particles:
        EmitParticles(c, static_cast<ParticleSystem&>(*item.renderer));
        break;
      case RendererKind::Text:
        EmitTextMesh(c, static_cast<TextMesh&>(*item.renderer), scratch_layout_);
        break;
    }
  }
  // Comes last because it opens passes of its own, which takes the writer away from this camera's
  // batch.
  if (post) PostProcess(cam, target, dest, tw, th);
}

void FrameRenderer::PostProcess(Camera& cam, DeviceTarget image, DeviceTarget dest, int tw,
                                int th) {
  Rect r = cam.pixelRect();
  // Null entries are skipped, so the last real material is known only after counting.
  int count = 0;
  for (const MaterialPtr& m : cam.postProcess)
    if (m) ++count;
  // The scene is in slot 0, so the first output is slot 1 and the two then alternate; no pass
  // reads the image it writes. Three materials go 0 to 1, 1 to 0, then 0 to dest.
  int done = 0, next_intermediate = 1;
  for (const MaterialPtr& m : cam.postProcess) {
    if (!m) continue;
    ++done;
    bool last = done == count;
    DeviceTarget out = last ? dest : Intermediate(next_intermediate, tw, th, dest ? 0 : samples_);
    PassSpec spec;
    spec.target = out;
    spec.viewport = Viewport(r);
    NewPass(spec);
    DrawState st;
    BuiltinProgram b;
    // A built-in shader has no effect of its own here: the image is copied unchanged.
    if (BuiltinForShader(m->shader(), b)) {
      st.builtin = BuiltinProgram::UnlitTexture;
    } else if (ShaderLibrary::Global().Has(m->shader())) {
      st.shader = &m->shader();
      st.material = m.get();
      PrepareMaterialTextures(resources_, m.get());
    } else {
      if (reported_shaders_.insert(m->shader()).second)
        Log::Errorf("drawing: no shader named \"", m->shader(),
                    "\" for a post-process pass; it is drawn in the error colour");
      st.builtin = BuiltinProgram::Error;
    }
    // The copy replaces what is below; blending would let the image's alpha mix in old contents.
    st.blend = BlendMode::Opaque;
    st.texture = device_.TargetTexture(image);
    // The camera's part of the image, over the camera's part of the target.
    float s0 = r.x / tw, s1 = (r.x + r.width) / tw, t0 = r.y / th, t1 = (r.y + r.height) / th;
    Color white = Color::White();
    const Vertex q[4] = {MakeVertex(-1, -1, 0, s0, t0, white), MakeVertex(1, -1, 0, s1, t0, white),
                         MakeVertex(1, 1, 0, s1, t1, white), MakeVertex(-1, 1, 0, s0, t1, white)};
    writer_.SetState(st);
    writer_.Quad(q);
    image = out;
    next_intermediate = next_intermediate == 1 ? 0 : 1;
  }
}

void FrameRenderer::Build(Engine& engine) {
  device_.ResetFrameStats();
  stats_ = {};
  pass_count_ = 0;
  RenderService* service = engine.FindService<RenderService>();
  samples_ = service ? service->antiAliasing : 0;
  resources_.BeginFrame();
  // When an atlas overflows it is started over and the frame is built once more, so that only what
  // this frame uses is packed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    stats_ = {};
    pass_count_ = 0;
    PassSpec clear;
    clear.viewport = {0, 0, width_, height_};
    clear.clearColor = true;
    clear.color = Color::Black();
    clear.clearDepth = true;
    NewPass(clear);
    if (service) {
      // Cameras that draw into render textures go first, so others see their images.
      service->CamerasByDepth(cameras_);
      // Stable, without the buffer std::stable_partition would allocate.
      size_t front = 0;
      // Each camera with a target is rotated to the end of the front group, which keeps the order
      // within both groups. With B and D drawing into textures, A B C D becomes B A C D and then B
      // D A C.
      for (size_t i = 0; i < cameras_.size(); ++i)
        if (cameras_[i]->targetTexture)
          std::rotate(&cameras_[front++], &cameras_[i], &cameras_[i] + 1);
      for (Camera* cam : cameras_) BuildCamera(*service, *cam);
      if (!service->overlays().empty()) {
        PassSpec spec;
        spec.viewport = {0, 0, width_, height_};
        NewPass(spec);
        uint16_t screen = writer_.AddMatrix(Matrix4x4::Ortho(
            0, static_cast<float>(width_), 0, static_cast<float>(height_), -1.f, 1.f));
        OverlayContext ctx{writer_, resources_, width_, height_, screen, stats_};
        for (const auto& [order, overlay] : service->overlays()) overlay->PaintOverlay(ctx);
      }
    }
    // Must come before the check, since a full glyph atlas is reported here.
    resources_.EndFrame();
    if (!resources_.overflowed()) break;
    resources_.ResetAtlases();
  }
  ClearOnlyWhatIsNeeded();
  for (size_t i = 0; i < pass_count_; ++i) stats_.packets += passes_[i]->batch.packets.size();
  built_ = true;
}

void FrameRenderer::ClearOnlyWhatIsNeeded() {
  // Depth is cleared only where something tests it.
  for (size_t i = 1; i < pass_count_; ++i) {
    Pass& p = *passes_[i];
    if (!p.spec.clearDepth) continue;
    bool tested = false;
    // Passes that only write depth, or ignore it, do not need it cleared.
    for (const RenderPacket& k : p.batch.packets) tested |= k.depthTest;
    p.spec.clearDepth = tested;
  }
  // The frame's own clear is left out when a camera clears all of it first.
  for (size_t i = 1; i < pass_count_; ++i) {
    const PassSpec& s = passes_[i]->spec;
    // Only the first pass onto the frame decides. If it clears just a part, the frame's own clear
    // stays, as the rest would keep old contents.
    if (s.target != 0) continue;
    if (s.clearColor && s.viewport == PixelRect{0, 0, width_, height_}) {
      passes_[0]->spec.clearColor = false;
      passes_[0]->spec.clearDepth = false;
    }
    break;
  }
}

uint64_t FrameRenderer::Hash() const {
  Hasher h;
  h.Mix(static_cast<uint64_t>(width_) << 32 | static_cast<uint32_t>(height_));
  h.Mix(static_cast<uint64_t>(samples_));
  // Stands for the texture contents: a handle can stay the same while its pixels change, but each
  // upload raises this count.
  h.Mix(resources_.uploads());
  for (size_t i = 0; i < pass_count_; ++i) {
    const Pass& p = *passes_[i];
    h.Pod(p.spec.target);
    h.Pod(p.spec.viewport);
    h.Mix(p.spec.clearColor | (p.spec.clearDepth << 1));
    h.Pod(p.spec.color);
    const PacketBatch& b = p.batch;
    h.Bytes(b.vertices.data(), b.vertices.size() * sizeof(Vertex));
    h.Bytes(b.indices.data(), b.indices.size() * sizeof(uint32_t));
    h.Bytes(b.matrices.data(), b.matrices.size() * sizeof(Matrix4x4));
    h.Pod(b.lighting.ambient);
    h.Mix(b.lighting.count);
    // Only the lights in use; slots past the count do not affect the picture.
    h.Bytes(b.lighting.lights, sizeof(Light4) * b.lighting.count);
    h.Pod(b.view);
    for (const RenderPacket& k : b.packets) {
      // Each field has its own bits, so no two settings run together. A packet field that changes
      // the picture has to enter the hash, or a change to it alone would not be drawn.
      h.Mix(static_cast<uint64_t>(k.builtin) | static_cast<uint64_t>(k.blend) << 8 |
            static_cast<uint64_t>(k.depthTest) << 16 | static_cast<uint64_t>(k.depthWrite) << 17 |
            static_cast<uint64_t>(k.cullBack) << 18 | static_cast<uint64_t>(k.clipped) << 19);
      h.Mix(k.texture);
      h.Mix(static_cast<uint64_t>(k.firstIndex) << 32 | k.indexCount);
      h.Mix(static_cast<uint64_t>(k.clipMatrix) << 16 | k.modelMatrix);
      if (k.clipped) h.Pod(k.scissor);
      if (k.shader) h.Str(*k.shader);
      // Hashed by value, because the pointer stays the same when a material is edited.
      if (k.material) HashMaterial(h, *k.material);
    }
  }
  return h.h;
}

void FrameRenderer::Submit() {
  device_.BeginFrame(width_, height_, samples_);
  for (size_t i = 0; i < pass_count_; ++i) {
    Pass& p = *passes_[i];
    // A pass without packets is still begun and ended, because it may clear its target. The order
    // matters too: later passes read images that earlier ones draw.
    device_.BeginPass(p.spec);
    if (!p.batch.packets.empty()) device_.Submit(p.batch, resources_);
    device_.EndPass();
  }
  device_.EndFrame();
}

bool FrameRenderer::Draw(Engine& engine, int width, int height, bool force) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Build(engine);
  hash_ = Hash();
  // The stats and passes of a skipped frame are still those just built.
  if (!force && drawn_ && hash_ == drawn_hash_) {
    stats_.skipped = true;
    return false;
  }
  Submit();
  drawn_hash_ = hash_;
  drawn_ = true;
  return true;
}

// Submits the stored passes without building or hashing. Their packets point at shader names and
// materials, which must still exist.
void FrameRenderer::Redraw() {
  if (!built_) return;
  Submit();
}

}  // namespace engine
