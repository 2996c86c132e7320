#pragma once
// Drawing of the canvases and immediate-mode controls, part of the frame drawer.
#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Engine;
class Sprite;
class Texture;
}  // namespace engine

namespace platform {

class TextCache;

struct UiDrawContext {
  SDL_Renderer* renderer;
  TextCache& text;
  int width, height;
  std::function<SDL_Texture*(const engine::Sprite&)> spriteTexture;
  std::function<SDL_Texture*(const engine::Texture*)> texture;
  int items = 0;
  int texts = 0;
};

// Draws every canvas back to front, then this frame's immediate-mode controls.
void DrawUi(engine::Engine& engine, UiDrawContext& context);

}  // namespace platform
