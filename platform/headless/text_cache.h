#pragma once
// Text drawn with SDL2_ttf and the DejaVu fonts: white line textures, tinted
// when drawn, kept while they are used and dropped after a while unused.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace platform {

enum class TextStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  struct Size {
    int w = 0, h = 0;
  };
  // A texture of one line at `px` pixels (em size); null texture for "" or no font.
  Entry Get(const std::string& line, int px, bool bold, bool italic = false);
  Size Measure(const std::string& line, int px, bool bold, bool italic = false);
  // Distance between baselines in pixels.
  int LineSkip(int px, bool bold);
  int Ascent(int px, bool bold);

  // Drops textures unused for a while (call once a frame).
  void BeginFrame();
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  _TTF_Font* Font(int px, int style);
  SDL_Renderer* renderer_;
  struct Cached {
    Entry entry;
    uint64_t last_used;
  };
  std::unordered_map<std::string, Cached> entries_;
  std::map<std::pair<int, int>, _TTF_Font*> fonts_;
  uint64_t frame_ = 0;
  bool ttf_ok_ = false;
  bool reported_ = false;
};

}  // namespace platform
