#pragma once
// The drawing device: what the engine's frame renderer needs of a graphics
// API. The engine turns cameras, renderers and canvases into render packets
// (frame_renderer.h); a device owns textures and render targets and draws
// the packets. platform/render_gl is the device on OpenGL 3.3 core;
// NullDevice (null_device.h) records what it is given, for model tests.
//
// Conventions: positions go through the packet's clip matrix; targets are
// y up (row 0 at the bottom) and textures are sampled with v up, except
// where a packet's texture coordinates say otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material;
class Texture;

// A rectangle of whole pixels; x, y: the minimum corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};
class ShaderLibrary;

using DeviceTexture = uint32_t;  // 0: none
using DeviceTarget = uint32_t;   // 0: the frame

enum class TextureFormat : uint8_t { RGBA8, R8 };

struct TextureSpec {
  int width = 1, height = 1;
  TextureFormat format = TextureFormat::RGBA8;
  bool smooth = true;   // linear filtering (else nearest)
  bool repeat = false;  // wrap (else clamp to edge)
  bool clear = false;   // made without pixels: every texel starts clear (else undefined)
};

struct TargetSpec {
  int width = 1, height = 1;
  bool depth = true;
  int samples = 0;  // multisampling: 0, 2, 4 or 8
};

// One vertex of every packet.
struct Vertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
  float nx, ny, nz;
};

enum class BlendMode : uint8_t { Alpha, Opaque, Additive };

// The programs every device has; authored shaders are found by name in the
// shader library.
enum class BuiltinProgram : uint8_t {
  Sprite,        // texture x vertex colour
  Unlit,         // vertex colour
  UnlitTexture,  // texture x vertex colour
  Lit,           // Lambert: ambient and lights, x texture x vertex colour
  Ui,            // as Sprite
  Text,          // a one-channel glyph page as alpha x vertex colour
  Particles,     // as Sprite, additive-friendly
  Lines,         // as Unlit
  Error,         // a plain error colour, for shaders that failed
  Count
};

struct Light4 {
  Vector4 position;  // w = 0: direction to the light; w = 1: a point light
  Vector4 colour;    // rgb x intensity; a = range
};
constexpr int kMaxLights = 8;

// The scene's lighting for the Lit program and for authored shaders.
struct LightingState {
  Color ambient{0.35f, 0.35f, 0.38f, 1};
  int count = 0;
  Light4 lights[kMaxLights];
};

// How a piece of geometry is drawn. Consecutive geometry of one state shares
// a packet (PacketWriter).
struct DrawState {
  // The program: an authored shader by name when `shader` is set (the device
  // finds it in the shader library), else the built-in one.
  BuiltinProgram builtin = BuiltinProgram::Sprite;
  const std::string* shader = nullptr;  // authored shader name, or null
  const Material* material = nullptr;   // uniforms of authored shaders (may be null)
  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;
  bool depthWrite = false;
  bool cullBack = false;
  DeviceTexture texture = 0;  // the main texture ("_MainTex"); 0: white
  uint16_t clipMatrix = 0;    // index into the batch's matrices: object to clip space
  uint16_t modelMatrix = 0;   // object to world (lighting, normals)
  bool clipped = false;
  PixelRect scissor;  // target pixels, y up; read only when clipped
  bool operator==(const DrawState&) const = default;
  // Whether geometry of `other` draws the same: the scissor counts only when clipped.
  bool DrawsLike(const DrawState& other) const {
    DrawState a = *this;
    if (!clipped) a.scissor = other.scissor;
    return a == other;
  }
};

// A run of indices drawn in one state.
struct RenderPacket : DrawState {
  uint32_t firstIndex = 0, indexCount = 0;
  uint32_t sortKey = 0;  // drawing order within the pass
};

// What one pass submits: vertices, indices and packets referring to them.
struct PacketBatch {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Matrix4x4> matrices;  // [0] is identity
  std::vector<RenderPacket> packets;
  LightingState lighting;
  Matrix4x4 view;  // world to camera, for authored shaders
  Vector3 cameraPosition;
  void Clear() {
    vertices.clear();
    indices.clear();
    matrices.clear();
    matrices.push_back(Matrix4x4::Identity());
    packets.clear();
    lighting = {};
    view = Matrix4x4::Identity();
    cameraPosition = {};
  }
};

struct PassSpec {
  DeviceTarget target = 0;
  PixelRect viewport;  // target pixels, y up
  bool clearColor = false;
  Color color;
  bool clearDepth = false;
};

// Resolves the textures a material names into device textures (the frame
// renderer's texture cache answers).
class TextureResolver {
 public:
  virtual ~TextureResolver() = default;
  virtual DeviceTexture Resolve(const Texture* texture) = 0;
};

struct DeviceStats {
  int passes = 0;
  int drawCalls = 0;
  int packets = 0;
  int vertices = 0;
  int texturesCreated = 0;  // this frame
  int targetsCreated = 0;
  int textureUploads = 0;
  int programsBuilt = 0;
  int liveTextures = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual const char* name() const = 0;

  virtual DeviceTexture CreateTexture(const TextureSpec& spec, const uint8_t* pixels) = 0;
  // Replaces a part of a texture: `pixels` are w x h texels, `stride` bytes a
  // row, rows in the texture's own order.
  virtual void UpdateTexture(DeviceTexture t, int x, int y, int w, int h, const uint8_t* pixels,
                             int stride) = 0;
  virtual void DestroyTexture(DeviceTexture t) = 0;

  // A render target: a colour texture (sampled as TargetTexture) with an
  // optional depth buffer, multisampled when asked (resolved at EndPass).
  virtual DeviceTarget CreateTarget(const TargetSpec& spec) = 0;
  virtual DeviceTexture TargetTexture(DeviceTarget t) = 0;
  virtual void DestroyTarget(DeviceTarget t) = 0;

  // A frame of `width` x `height` with `samples` multisampling (the frame
  // target is 0). Where the frame goes (a window's back buffer, an offscreen
  // image) is the device's.
  virtual void BeginFrame(int width, int height, int samples) = 0;
  virtual void BeginPass(const PassSpec& pass) = 0;
  virtual void Submit(const PacketBatch& batch, TextureResolver& textures) = 0;
  virtual void EndPass() = 0;
  virtual void EndFrame() = 0;
  // The last frame as RGBA rows, top first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

  // Authored shaders are compiled on first use from this library.
  virtual void SetShaderLibrary(const ShaderLibrary* library) = 0;

  virtual const DeviceStats& stats() const = 0;
  virtual void ResetFrameStats() = 0;
};

}  // namespace engine
