#pragma once
// The drawing path this project had before the OpenGL device, kept here only
// as the reference to measure against: SDL's software renderer on an RGBA
// surface, one texture per sprite (drawn with SDL_RenderCopyExF, the copy
// path unrotated sprites took), and one cached texture per text line (the
// line pixels are made once, as SDL2_ttf's cache did). It draws what the
// benchmark's frame holds: sprites and UI texts.
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Engine;
}

namespace bench {

class SoftwareReference {
 public:
  SoftwareReference(int width, int height);
  ~SoftwareReference();
  void Draw(engine::Engine& engine);

 private:
  SDL_Texture* LineTexture(const std::string& line, float size, bool bold, int& w, int& h);
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<uint64_t, SDL_Texture*> sprites_;
  struct Line {
    SDL_Texture* texture;
    int w, h;
  };
  std::unordered_map<std::string, Line> lines_;
};

}  // namespace bench
