/*
 * Turns lines of text into SDL textures and keeps them, so that a line drawn again in the same
 * size and style is not rasterised twice. Get opens its font through Font on a miss, while
 * Measure, LineSkip and Ascent share those fonts without making textures. BeginFrame counts the
 * frames by which entries age. The cache owns its textures: a caller must not destroy one, nor use
 * it after an eviction or Clear. On destruction textures and fonts go before SDL_ttf is shut down.
 */
#include "platform/headless/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace platform {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr size_t kKeepAtLeast = 256;  // entries kept however old
constexpr uint64_t kUnusedFrames = 120;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttf_ok_ = TTF_Init() == 0;
  if (!ttf_ok_) engine::Log::Errorf("text: cannot start SDL_ttf: ", TTF_GetError());
}

TextCache::~TextCache() {
  Clear();
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  if (ttf_ok_) TTF_Quit();
}

TTF_Font* TextCache::Font(int px, int style) {
  if (!ttf_ok_) return nullptr;
  // The clamped size is the key, so 600 and 512 share one font.
  px = std::clamp(px, 1, 512);
  auto key = std::make_pair(px, style);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const char* file = (style & 1) ? kBold : kRegular;
  TTF_Font* f = TTF_OpenFont(file, px);
  if (!f) {
    if (!reported_) engine::Log::Errorf("text: cannot open the font ", file, ": ", TTF_GetError());
    reported_ = true;
  } else if (style & 2) {
    TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
  }
  // A failed open is stored as null, so it is not tried again.
  fonts_[key] = f;
  return f;
}

TextCache::Entry TextCache::Get(const std::string& line, int px, bool bold, bool italic) {
  if (line.empty()) return {};
  // Bit 1 is bold and bit 2 italic, as Font tests them; both together give 3.
  int style = (bold ? 1 : 0) | (italic ? 2 : 0);
  std::string key = std::to_string(px) + ":" + std::to_string(style) + ":" + line;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.last_used = frame_;
    return it->second.entry;
  }
  Entry e;
  if (TTF_Font* f = Font(px, style)) {
    // The ink is white for every entry, so colour needs no place in the key.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // Failures are kept too, with a null texture.
  entries_[key] = {e, frame_};
  return e;
}

TextCache::Size TextCache::Measure(const std::string& line, int px, bool bold, bool italic) {
  TTF_Font* f = Font(px, (bold ? 1 : 0) | (italic ? 2 : 0));
  Size s;
  if (f && !line.empty()) TTF_SizeUTF8(f, line.c_str(), &s.w, &s.h);
  return s;
}

int TextCache::LineSkip(int px, bool bold) {
  TTF_Font* f = Font(px, bold ? 1 : 0);
  return f ? TTF_FontLineSkip(f) : px;
}

int TextCache::Ascent(int px, bool bold) {
  TTF_Font* f = Font(px, bold ? 1 : 0);
  return f ? TTF_FontAscent(f) : px;
}

void TextCache::BeginFrame() {
  ++frame_;
  if (entries_.size() <= kKeepAtLeast) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Last used in frame 10, an entry survives frame 130 and goes in 131.
    if (frame_ - it->second.last_used > kUnusedFrames) {
      if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::Clear() {
  for (auto& [key, c] : entries_)
    if (c.entry.texture) SDL_DestroyTexture(c.entry.texture);
  entries_.clear();
}

}  // namespace platform
