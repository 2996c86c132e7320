/*
 * Draws a frame with SDL's 2D renderer: cameras first, those with a target texture ahead of the
 * rest, then the UI on top. Each camera projects its items to target pixels on the CPU and gathers
 * triangles into a batch, which goes out when the texture changes or something must be drawn
 * directly. There is no depth buffer, so draw order alone decides what covers what. Device
 * textures are cached by id between frames and destroyed together on release. The target size is
 * shared state that projection relies on, so a camera swaps it in and restores it afterwards.
 */
#include "platform/headless/frame_drawer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/particles.h"
#include "engine/render/render_service.h"
#include "platform/headless/text_cache.h"
#include "platform/headless/ui_drawer.h"

namespace platform {

using namespace engine;

namespace {

// Channels are clamped before scaling, so lighting sums above 1 saturate instead of wrapping round
// in 8 bits. For example 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// One projected triangle waiting to be sorted: corners are already in target pixels, depth is the
// mean of the three corners, and a null texture means plain vertex colour.
struct MeshTriangle {
  float depth;
  SDL_Texture* texture;
  SDL_Vertex v[3];
};

}  // namespace

// The cached textures belong to the renderer, which is borrowed and not destroyed here, so this
// object must be released while the renderer still exists.
struct FrameDrawer::Impl {
  SDL_Renderer* renderer;
  TextCache text;
  DrawStats stats;
  int width = 0, height = 0;  // of the current target
  SDL_Texture* frame_target = nullptr;

  // Serves two kinds of texture in one map: the size is kept for render targets, to notice a
  // resize, and the revision for pixel textures, to notice new contents.
  struct DeviceTexture {
    SDL_Texture* texture = nullptr;
    uint64_t revision = 0;
    int w = 0, h = 0;
  };
  std::unordered_map<uint64_t, SDL_Texture*> sprite_textures;   // by sprite id
  std::unordered_map<uint64_t, DeviceTexture> texture_objects;  // by texture id
  SDL_Texture* dot = nullptr;

  // The current run of textured triangles, flushed on a texture change.
  SDL_Texture* batch_texture = nullptr;
  std::vector<SDL_Vertex> batch_vertices;
  std::vector<int> batch_indices;
  std::vector<MeshTriangle> mesh_triangles;
  DrawList draw_list;

  explicit Impl(SDL_Renderer* r) : renderer(r), text(r) {}
  ~Impl() { Release(); }

  // Leaves every cache empty and usable rather than half torn down, so it can run between frames;
  // the next draw uploads again whatever it needs.
  void Release() {
    for (auto& [id, t] : sprite_textures) SDL_DestroyTexture(t);
    sprite_textures.clear();
    for (auto& [id, t] : texture_objects) SDL_DestroyTexture(t.texture);
    texture_objects.clear();
    if (dot) SDL_DestroyTexture(dot);
    dot = nullptr;
    text.Clear();
  }

  // Expects tightly packed rows of 4 bytes per pixel. The caller owns the result, and gets null,
  // with the error logged, when the texture cannot be made.
  SDL_Texture* Upload(const uint8_t* rgba, int w, int h) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
      Log::Errorf("drawing: cannot make a ", w, "x", h, " texture: ", SDL_GetError());
      return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // The pixels are fetched and uploaded once per sprite id. Later calls return the cached texture
  // without looking at the sprite's pixels again, until the caches are released.
  SDL_Texture* SpriteTexture(RenderService& service, const Sprite& sprite) {
    auto it = sprite_textures.find(sprite.id());
    if (it != sprite_textures.end()) return it->second;
    const PixelImage& img = service.spritePixels().Get(sprite);
    SDL_Texture* t = Upload(img.rgba.data(), img.width, img.height);
    sprite_textures.emplace(sprite.id(), t);
    return t;
  }

  // The fallback image for particles without a sprite, made on first use. It is white fading to
  // transparent, so multiplying by the particle's colour gives a soft dot of exactly that colour.
  SDL_Texture* DotTexture() {
    if (dot) return dot;
    SpriteRecipe r;
    r.shape = SpriteRecipe::Shape::Circle;
    r.width = r.height = 32;
    r.gradient = SpriteRecipe::Gradient::Radial;
    r.fill = Color::White();
    r.fill2 = Color::White().WithAlpha(0.f);
    PixelImage img = RasteriseSprite(r);
    dot = Upload(img.rgba.data(), img.width, img.height);
    return dot;
  }

  SDL_Texture* RenderTarget(const RenderTexture& rt) {
    auto& d = texture_objects[rt.textureId()];
    // SDL textures cannot be resized, so a changed size means a new texture, and the old image is
    // lost. After a failure the entry stays null and the next call tries again.
    if (d.texture && (d.w != rt.width() || d.h != rt.height())) {
      SDL_DestroyTexture(d.texture);
      d.texture = nullptr;
    }
    if (!d.texture) {
      d.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    rt.width(), rt.height());
      if (!d.texture)
        Log::Errorf("drawing: cannot make a render texture: ", SDL_GetError());
      else
        SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
      d.w = rt.width();
      d.h = rt.height();
    }
    return d.texture;
  }

  SDL_Texture* TextureOf(RenderService& service, const Texture* tex) {
    // Null is a valid answer here and makes the mesh draw in plain vertex colours. Render textures
    // are tested first; a texture made from a sprite shares that sprite's cached upload instead of
    // getting its own.
    if (!tex) return nullptr;
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) return RenderTarget(*rt);
    auto* t2 = dynamic_cast<const Texture2D*>(tex);
    if (!t2) return nullptr;
    if (t2->sprite()) return SpriteTexture(service, *t2->sprite());
    auto& d = texture_objects[t2->textureId()];
    // The stored revision is one higher than the texture's, so revision 0 is kept as 1 and a new
    // entry's 0 never looks up to date. Any other difference causes a full upload.
    if (d.texture && d.revision == t2->revision() + 1) return d.texture;
    if (d.texture) SDL_DestroyTexture(d.texture);
    d.texture = Upload(t2->pixels().data(), t2->width(), t2->height());
    d.revision = t2->revision() + 1;
    return d.texture;
  }

  // --- batching ---

  void Flush() {
    // Sends the waiting triangles with the clip and target in force now. It must therefore run
    // before either changes, and before any direct copy, or the batch would land on the wrong
    // surface or above things drawn after it.
    if (!batch_indices.empty()) {
      SDL_RenderGeometry(renderer, batch_texture, batch_vertices.data(),
                         static_cast<int>(batch_vertices.size()), batch_indices.data(),
                         static_cast<int>(batch_indices.size()));
      ++stats.geometryCalls;
    }
    batch_vertices.clear();
    batch_indices.clear();
  }

  void UseTexture(SDL_Texture* t) {
    if (t != batch_texture) {
      Flush();
      batch_texture = t;
    }
  }

  void Quad(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
    // The texture is selected before the base index is taken, because selecting may flush and
    // empty the vertex list. With 4 vertices waiting, the new quad uses indices 4, 5, 6 and 4, 6,
    // 7.
    UseTexture(tex);
    int base = static_cast<int>(batch_vertices.size());
    for (int i = 0; i < 4; ++i) batch_vertices.push_back({p[i], c, uv[i]});
    // Corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
    batch_indices.insert(batch_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  void Triangle(SDL_Texture* tex, const SDL_Vertex v[3]) {
    UseTexture(tex);
    int base = static_cast<int>(batch_vertices.size());
    batch_vertices.insert(batch_vertices.end(), v, v + 3);
    batch_indices.insert(batch_indices.end(), {base, base + 1, base + 2});
  }

  // World -> target pixels (y down); false behind the camera.
  bool Project(const Camera& cam, Vector3 world, SDL_FPoint& out, float* depth = nullptr) const {
    // Uses the current target's height to turn y over: in a target 960 high, a screen y of 60
    // becomes 900. The depth is written even when the result is false.
    Vector3 s = cam.WorldToScreenPoint(world);
    if (depth) *depth = s.z;
    out = {s.x, static_cast<float>(height) - s.y};
    // Perspective points are accepted down to half the near distance, so a near plane of 0.3
    // rejects depths under 0.15. Nothing is clipped against the plane: callers drop the whole
    // shape, or one triangle or particle, when a point fails.
    return cam.orthographic || s.z >= cam.nearClipPlane * 0.5f;
  }

  // --- cameras ---

  void DrawCamera(Engine& engine, RenderService& service, Camera& cam) {
    ++stats.cameras;
    SDL_Texture* target = frame_target;
    int tw = width, th = height;
    if (cam.targetTexture) {
      target = RenderTarget(*cam.targetTexture);
      // Leaves before the target or the saved size has been touched, so there is nothing to
      // restore for a camera whose texture could not be made.
      if (!target) return;
      tw = cam.targetTexture->width();
      th = cam.targetTexture->height();
    }
    SDL_SetRenderTarget(renderer, target);
    // Projection reads width and height, so they must describe this camera's target while it
    // draws. The frame's own values come back at the end for the next camera.
    int saved_w = width, saved_h = height;
    width = tw;
    height = th;
    Rect pr = cam.pixelRect();
    // The camera's rectangle has y up from the bottom, SDL's clip has y down from the top. For a
    // target 960 high, a rectangle at y 0 with height 480 gives a top of 960 - 0 - 480 = 480, the
    // lower half.
    SDL_Rect clip{
        static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(th - pr.y - pr.height)),
        static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    SDL_RenderSetClipRect(renderer, &clip);
    if (cam.clearFlags == CameraClearFlags::SolidColor ||
        cam.clearFlags == CameraClearFlags::Skybox) {
      Color bg = cam.backgroundColor;
      // A skybox is reduced to one flat colour: the material's _Tint if it has that property, else
      // its main colour. Without a skybox material the camera's background colour remains.
      if (cam.clearFlags == CameraClearFlags::Skybox && service.skybox)
        bg = service.skybox->HasProperty("_Tint") ? service.skybox->GetColor("_Tint")
                                                  : service.skybox->color();
      SDL_Color c = ToSdl(bg);
      // Blending is off so the background replaces what was there, alpha included, instead of
      // mixing with it. Filling the rectangle rather than clearing the target leaves the areas of
      // other cameras alone.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, &clip);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    draw_list.Build(cam, service);
    const auto& items = draw_list.items();
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      switch (item.kind) {
        case RendererKind::Sprite:
          DrawSprite(service, cam, static_cast<SpriteRenderer&>(*item.renderer));
          break;
        case RendererKind::Mesh:
        case RendererKind::SkinnedMesh: {
          // Consecutive meshes are depth-sorted together, triangle by triangle.
          mesh_triangles.clear();
          // Finds the end of the unbroken run of mesh items. Any other kind between two meshes
          // ends the run, which keeps the list's order between meshes and sprites.
          size_t j = i;
          while (j < items.size() && (items[j].kind == RendererKind::Mesh ||
                                      items[j].kind == RendererKind::SkinnedMesh)) {
            CollectMesh(service, cam, *items[j].renderer);
            ++j;
          }
          DrawMeshTriangles();
          // The loop's own increment follows, so i stops on the last mesh taken: for meshes at 3,
          // 4 and 5, j ends at 6, i becomes 5 and the next item is 6.
          i = j - 1;
          break;
        }
        case RendererKind::Line:
          DrawLine(cam, static_cast<LineRenderer&>(*item.renderer));
          break;
        case RendererKind::Trail:
          DrawTrail(cam, static_cast<TrailRenderer&>(*item.renderer));
          break;
        case RendererKind::Particles:
          DrawParticles(service, cam, static_cast<ParticleSystem&>(*item.renderer));
          break;
        case RendererKind::Text:
          DrawTextMesh(cam, static_cast<TextMesh&>(*item.renderer));
          break;
      }
    }
    // The last batch belongs to this camera's target and clip, so it goes out before both are
    // reset below.
    Flush();
    (void)engine;
    SDL_RenderSetClipRect(renderer, nullptr);
    width = saved_w;
    height = saved_h;
    if (target != frame_target) SDL_SetRenderTarget(renderer, frame_target);
  }

  void DrawSprite(RenderService& service, const Camera& cam, SpriteRenderer& sr) {
    if (!sr.sprite()) return;
    const Sprite& sprite = *sr.sprite();
    SDL_Texture* tex = SpriteTexture(service, sprite);
    Vector2 size = sprite.worldSize(), pivot = sprite.pivot();
    // The pivot is a fraction of the size and becomes the local origin: a pivot of 0.5 on a width
    // of 2 gives corners at -1 and 1.
    float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
    Matrix4x4 m = sr.transform().localToWorldMatrix();
    Vector3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    SDL_FPoint p[4];
    for (int k = 0; k < 4; ++k)
      if (!Project(cam, m.MultiplyPoint3x4(local[k]), p[k])) return;
    // Image rows run downwards, so the bottom corners take v = 1 and the top ones v = 0. Flipping
    // swaps the coordinates and leaves the corners in place.
    float u0 = sr.flipX ? 1.f : 0.f, u1 = 1.f - u0, v0 = sr.flipY ? 0.f : 1.f, v1 = 1.f - v0;
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Color c = sr.color;
    if (sr.sharedMaterial()) c = c * sr.sharedMaterial()->color();
    SDL_Color col = ToSdl(c);
    ++stats.sprites;
    // Unrotated sprites take the renderer's copy path (much faster in software).
    const float eps = 1e-3f;
    // The bottom edge must be level and the left edge upright to within a thousandth of a pixel.
    // The last two tests send sprites mirrored by a negative scale, turned half round or of zero
    // size to the quad path, since a copy rectangle cannot express them.
    if (tex && std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[0].x - p[3].x) < eps &&
        p[1].x > p[0].x && p[3].y < p[0].y) {
      // The copy is drawn at once, so triangles batched earlier must reach the target first to
      // stay underneath.
      Flush();
      SDL_FRect dst{p[0].x, p[3].y, p[1].x - p[0].x, p[0].y - p[3].y};
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      int flip = (sr.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr.flipY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(renderer, tex, nullptr, &dst, 0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
      // The tint is stored on the cached texture itself, so it is put back to neutral before
      // another draw uses the same texture.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      ++stats.geometryCalls;
      return;
    }
    Quad(tex, p, uv, col);
  }

  Color Light(RenderService& service, Vector3 pos, Vector3 n) const {
    // Starts from the ambient light and adds each light's share. The sum may pass 1, as it is only
    // clamped once multiplied by the surface colour, and its alpha of 1 leaves the surface's alpha
    // unchanged.
    Color sum = service.ambientLight;
    if (service.lights().empty()) {
      // With no lights in the scene a fixed direction stands in, so that meshes still show their
      // shape instead of one flat ambient tone.
      Vector3 l = Vector3{-0.4f, 0.6f, -0.7f}.Normalized();
      float k = std::max(0.f, Vector3::Dot(n, l)) * 0.8f;
      return {sum.r + k, sum.g + k, sum.b + k, 1};
    }
    for (const engine::Light* light : service.lights()) {
      Vector3 l;
      float atten = 1;
      if (light->type == LightType::Directional) {
        // A light shines along its forward axis, while the dot product needs the direction from
        // the surface towards the light.
        l = -light->transform().forward();
      } else {
        Vector3 d = light->transform().position() - pos;
        float dist = d.Magnitude();
        // A light exactly at the lit point has no direction, so a fixed one avoids dividing by
        // zero. Strength falls off linearly with distance: at 4 units from a light of range 10 it
        // is 1 - 0.4 = 0.6.
        l = dist > 1e-6f ? d / dist : Vector3{0, 0, -1};
        atten = mathf::Clamp01(1.f - dist / std::max(light->range, 1e-3f));
      }
      float k = std::max(0.f, Vector3::Dot(n, l)) * light->intensity * atten;
      sum = sum + Color{light->color.r * k, light->color.g * k, light->color.b * k, 0};
    }
    sum.a = 1;
    return sum;
  }

  // Appends this renderer's visible triangles to mesh_triangles without clearing it, so that
  // several meshes can be sorted together. Transform, lighting and projection all happen here, per
  // corner.
  void CollectMesh(RenderService& service, const Camera& cam, Renderer& r) {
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
      // A skinned mesh takes its positions and normals from the deformed copies, but its
      // triangles, uvs and colours from the shared mesh, which relies on both having the same
      // vertex order.
      verts = &smr.deformedVertices();
      norms = &smr.deformedNormals();
    }
    const Material* mat = r.sharedMaterial().get();
    Color base = mat ? mat->color() : Color::White();
    bool lit = !(mat && mat->unlit());
    SDL_Texture* tex = mat ? TextureOf(service, mat->mainTexture().get()) : nullptr;
    Matrix4x4 m = r.transform().localToWorldMatrix();
    Vector3 cam_pos = cam.transform().position(), fwd = cam.transform().forward();
    size_t nv = verts->size();
    // Optional arrays count only when they hold exactly one entry per vertex. Otherwise the face
    // normal, zero uvs or the plain material colour are used, so no index can run past a short
    // array.
    bool has_normals = norms->size() == nv, has_uv = mesh->uv.size() == nv,
         has_colors = mesh->colors.size() == nv;
    const auto& tris = mesh->triangles;
    // Leftover indices that do not complete a triangle are ignored: 7 indices give 2 triangles.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      int idx[3] = {tris[t], tris[t + 1], tris[t + 2]};
      // A triangle with an index outside the vertex array is skipped alone and the rest of the
      // mesh still draws.
      if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 ||
          static_cast<size_t>(std::max({idx[0], idx[1], idx[2]})) >= nv)
        continue;
      Vector3 w[3];
      for (int k = 0; k < 3; ++k) w[k] = m.MultiplyPoint3x4((*verts)[idx[k]]);
      Vector3 fn = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
      // An orthographic camera looks the same way everywhere, so its forward axis serves for every
      // triangle; perspective needs the line from the eye to this one. A triangle without area has
      // a zero normal and is dropped by the same test.
      Vector3 view = cam.orthographic ? fwd : w[0] - cam_pos;
      if (Vector3::Dot(fn, view) >= 0) continue;  // facing away
      MeshTriangle tri;
      tri.texture = tex;
      float depth_sum = 0;
      bool ok = true;
      Vector3 face_n = fn.Normalized();
      for (int k = 0; k < 3; ++k) {
        float d;
        ok &= Project(cam, w[k], tri.v[k].position, &d);
        depth_sum += d;
        Color c = base;
        if (has_colors) c = c * mesh->colors[idx[k]];
        if (lit) {
          Vector3 n = has_normals ? m.MultiplyVector((*norms)[idx[k]]).Normalized() : face_n;
          c = c * Light(service, w[k], n);
        }
        tri.v[k].color = ToSdl(c);
        Vector2 uv = has_uv ? mesh->uv[idx[k]] : Vector2{};
        // Mesh uvs have v going up while image rows go down, so v is turned over.
        tri.v[k].tex_coord = {uv.x, 1.f - uv.y};
      }
      if (!ok) continue;
      tri.depth = depth_sum / 3;
      mesh_triangles.push_back(tri);
    }
  }

  void DrawMeshTriangles() {
    // Farthest first, so nearer triangles paint over the others. Being stable, the sort keeps
    // triangles of equal depth in collection order, which stops them swapping places between
    // frames.
    std::stable_sort(
        mesh_triangles.begin(), mesh_triangles.end(),
        [](const MeshTriangle& a, const MeshTriangle& b) { return a.depth > b.depth; });
    for (const auto& tri : mesh_triangles) Triangle(tri.texture, tri.v);
    stats.triangles += static_cast<int>(mesh_triangles.size());
  }

  // A strip through screen points with per-point widths (pixels) and colours.
  void Strip(const std::vector<SDL_FPoint>& pts, const std::vector<float>& widths,
             const std::vector<SDL_Color>& colors) {
    size_t n = pts.size();
    if (n < 2) return;
    // Lines carry no image, and choosing the null texture first also settles any flush before the
    // base index is read.
    UseTexture(nullptr);
    int base = static_cast<int>(batch_vertices.size());
    for (size_t i = 0; i < n; ++i) {
      // Averaged normal of the neighbouring segments, lengthened at bends.
      auto seg_normal = [&](size_t a, size_t b) {
        float dx = pts[b].x - pts[a].x, dy = pts[b].y - pts[a].y,
              len = std::sqrt(dx * dx + dy * dy);
        return len > 1e-6f ? SDL_FPoint{-dy / len, dx / len} : SDL_FPoint{0, 0};
      };
      // An end point has only one segment, so it uses that segment's normal twice.
      SDL_FPoint n1 = i > 0 ? seg_normal(i - 1, i) : seg_normal(i, i + 1);
      SDL_FPoint n2 = i + 1 < n ? seg_normal(i, i + 1) : n1;
      SDL_FPoint nn{n1.x + n2.x, n1.y + n2.y};
      float len = std::sqrt(nn.x * nn.x + nn.y * nn.y);
      // The normals cancel when the path turns straight back, or are both zero when points
      // coincide. One segment's normal is then used as it is, avoiding a division by almost zero.
      if (len < 1e-6f)
        nn = n2.x == 0 && n2.y == 0 ? n1 : n2;
      else
        nn = {nn.x / len, nn.y / len};
      // Dividing by the cosine keeps the strip's width through a bend: at a right angle the cosine
      // is about 0.71, so the half width grows from 0.5 to about 0.71 of the width. The floor of
      // 0.5 stops sharp corners from growing into long spikes.
      float cosang = nn.x * n2.x + nn.y * n2.y;
      float scale = 0.5f * widths[i] / std::max(std::fabs(cosang), 0.5f);
      batch_vertices.push_back(
          {{pts[i].x + nn.x * scale, pts[i].y + nn.y * scale}, colors[i], {0, 0}});
      batch_vertices.push_back(
          {{pts[i].x - nn.x * scale, pts[i].y - nn.y * scale}, colors[i], {0, 0}});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      // Each point added two vertices, so segment i starts at base + 2i and joins its pair to the
      // next one. Three points make 6 vertices and 12 indices.
      int a = base + static_cast<int>(i) * 2;
      batch_indices.insert(batch_indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    ++stats.lines;
  }

  // Scratch lists shared by lines and trails; each user clears them first, and keeping them here
  // saves allocating for every strip.
  std::vector<SDL_FPoint> strip_pts;
  std::vector<float> strip_widths;
  std::vector<SDL_Color> strip_colors;

  void DrawLine(const Camera& cam, LineRenderer& line) {
    int n = line.positionCount();
    if (n < 2) return;
    strip_pts.clear();
    strip_widths.clear();
    strip_colors.clear();
    // A closed line visits its first point once more: with 4 points, step 4 wraps to point 0 at t
    // = 1, so the end width and colour meet the start there.
    int total = line.loop ? n + 1 : n;
    for (int i = 0; i < total; ++i) {
      Vector3 w = line.WorldPosition(i % n);
      SDL_FPoint p;
      float depth;
      if (!Project(cam, w, p, &depth)) return;
      float t = total > 1 ? static_cast<float>(i) / (total - 1) : 0.f;
      strip_pts.push_back(p);
      // Widths are in world units and scaled at each point's depth. The floor of one pixel keeps
      // thin or distant lines visible.
      strip_widths.push_back(std::max(mathf::Lerp(line.startWidth, line.endWidth, t) *
                                          line.widthMultiplier * cam.PixelsPerUnitAt(depth),
                                      1.f));
      strip_colors.push_back(ToSdl(Color::Lerp(line.startColor, line.endColor, t)));
    }
    Strip(strip_pts, strip_widths, strip_colors);
  }

  void DrawTrail(const Camera& cam, TrailRenderer& trail) {
    int n = trail.positionCount();
    if (n < 1) return;
    strip_pts.clear();
    strip_widths.clear();
    strip_colors.clear();
    // Newest point first: the head follows the object.
    auto add = [&](Vector3 w, float age) {
      SDL_FPoint p;
      float depth;
      // One point behind the camera drops the whole trail, as the callers return without drawing
      // the strip.
      if (!Project(cam, w, p, &depth)) return false;
      strip_pts.push_back(p);
      strip_widths.push_back(mathf::Lerp(trail.startWidth, trail.endWidth, age) *
                             trail.widthMultiplier * cam.PixelsPerUnitAt(depth));
      strip_colors.push_back(ToSdl(Color::Lerp(trail.startColor, trail.endColor, age)));
      return true;
    };
    // While emitting, the object's present position leads the strip at age 0, so the trail touches
    // the object even when the last stored point lags behind. One stored point is then enough to
    // draw.
    if (trail.emitting && !add(trail.transform().position(), 0)) return;
    for (int i = n - 1; i >= 0; --i)
      if (!add(trail.GetPosition(i), trail.PointAge(i))) return;
    Strip(strip_pts, strip_widths, strip_colors);
  }

  void DrawParticles(RenderService& service, const Camera& cam, ParticleSystem& ps) {
    if (ps.particleCount() == 0) return;
    SDL_Texture* tex =
        ps.particleSprite ? SpriteTexture(service, *ps.particleSprite) : DotTexture();
    Color tint = ps.sharedMaterial() ? ps.sharedMaterial()->color() : Color::White();
    static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : ps.particles()) {
      SDL_FPoint c;
      float depth;
      // Only this particle is skipped; the others are independent quads.
      if (!Project(cam, ps.ParticleWorldPosition(p), c, &depth)) continue;
      // Half the side, since the square is built outwards from its centre in screen space and so
      // faces the camera.
      float h = 0.5f * ps.ParticleSize(p) * cam.PixelsPerUnitAt(depth);
      SDL_FPoint q[4] = {
          {c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}, {c.x - h, c.y - h}};
      Quad(tex, q, uv, ToSdl(ps.ParticleColor(p) * tint));
      ++stats.particles;
    }
  }

  void DrawTextMesh(const Camera& cam, TextMesh& tm) {
    if (tm.text.empty()) return;
    SDL_FPoint origin;
    float depth;
    if (!Project(cam, tm.transform().position(), origin, &depth)) return;
    float scale =
        tm.worldPerPixel() * cam.PixelsPerUnitAt(depth) * std::fabs(tm.transform().lossyScale().y);
    // The glyph size in pixels follows the text's scale and depth and is rounded, so nearby sizes
    // can share cached text. The limits keep a tiny text at 1 pixel and a huge one from asking for
    // an enormous texture.
    int px = std::clamp(static_cast<int>(std::lround(tm.effectiveFontSize() * scale)), 1, 512);
    bool bold = tm.fontStyle == TextMesh::Style::Bold;
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
      // Splits at each newline and keeps empty pieces: they draw nothing but still take up a
      // line's height, so a trailing newline makes the block taller.
      size_t nl = tm.text.find('\n', start);
      lines.push_back(
          tm.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    float line_h = text.LineSkip(px, bold) * tm.lineSpacing;
    float block_h = line_h * lines.size();
    float block_w = 0;
    for (const auto& l : lines)
      block_w = std::max(block_w, static_cast<float>(text.Measure(l, px, bold).w));
    // The anchor's number encodes a 3 by 3 grid, row by row. Number 5 is column 2, row 1: the
    // block ends at the origin horizontally and is centred on it vertically.
    int col = static_cast<int>(tm.anchor) % 3, row = static_cast<int>(tm.anchor) / 3;
    float left = origin.x - block_w * col * 0.5f;
    float top = origin.y - block_h * row * 0.5f;
    // Text is copied directly to the target, so the batch has to go out first to stay beneath it.
    Flush();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      TextCache::Entry e = text.Get(lines[i], px, bold);
      if (!e.texture) continue;
      float align = tm.alignment == TextMesh::Alignment::Left     ? 0.f
                    : tm.alignment == TextMesh::Alignment::Center ? 0.5f
                                                                  : 1.f;
      SDL_FRect dst{left + (block_w - e.w) * align, top + line_h * i, static_cast<float>(e.w),
                    static_cast<float>(e.h)};
      SDL_Color c = ToSdl(tm.color);
      SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(e.texture, c.a);
      SDL_RenderCopyF(renderer, e.texture, nullptr, &dst);
      ++stats.texts;
    }
  }
};

FrameDrawer::FrameDrawer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
// Defined here because the unique_ptr needs the complete Impl type to destroy it.
FrameDrawer::~FrameDrawer() = default;
const DrawStats& FrameDrawer::stats() const { return impl_->stats; }
size_t FrameDrawer::cachedTextures() const {
  return impl_->sprite_textures.size() + impl_->texture_objects.size() + impl_->text.size();
}
void FrameDrawer::ReleaseTextures() { impl_->Release(); }

void FrameDrawer::Draw(Engine& engine, int width, int height, SDL_Texture* frame_target) {
  Impl& d = *impl_;
  // Counters and target state are set afresh for each frame, while the texture caches carry over.
  d.stats = {};
  d.width = width;
  d.height = height;
  d.frame_target = frame_target;
  d.text.BeginFrame();
  SDL_SetRenderTarget(d.renderer, frame_target);
  // SDL keeps clip and blend state between calls, so both are set explicitly before the whole
  // target is cleared to opaque black.
  SDL_RenderSetClipRect(d.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);

  RenderService& service = engine.GetService<RenderService>();
  // Cameras that draw into render textures go first, so screen cameras see their images.
  std::vector<Camera*> cams = service.CamerasByDepth();
  // The partition is stable, so within each of the two groups the cameras keep their depth order.
  std::stable_partition(cams.begin(), cams.end(),
                        [](Camera* c) { return c->targetTexture != nullptr; });
  for (Camera* cam : cams) d.DrawCamera(engine, service, *cam);

  // Each camera has flushed its own batch, so no triangles are waiting here and only the
  // remembered texture is forgotten. The UI gets the same caches through the callbacks, so an
  // image used in both places is uploaded once.
  d.batch_texture = nullptr;
  UiDrawContext ui{d.renderer,
                   d.text,
                   width,
                   height,
                   [&d, &service](const Sprite& s) { return d.SpriteTexture(service, s); },
                   [&d, &service](const Texture* t) { return d.TextureOf(service, t); }};
  DrawUi(engine, ui);
  d.stats.uiItems = ui.items;
  d.stats.texts += ui.texts;
  SDL_RenderSetClipRect(d.renderer, nullptr);
}

bool ReadRenderPixels(SDL_Renderer* renderer, int width, int height, std::vector<uint8_t>& rgba) {
  // The null rectangle below reads the entire current target, so width and height must be that
  // target's size or the buffer will not match what SDL writes.
  rgba.resize(static_cast<size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
      0) {
    Log::Errorf("screenshot: cannot read the frame: ", SDL_GetError());
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Refuses an empty size or a buffer with fewer than 4 bytes per pixel, since the encoder reads
  // that many without checking.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Errorf("screenshot ", path, ": no frame to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Errorf("screenshot ", path, ": cannot write the file");
    return false;
  }
  return true;
}

void UseDummyDriversIfUnset() {
  // The final 0 means a value already in the environment is kept. This must run before SDL is
  // initialised to have an effect.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace platform
