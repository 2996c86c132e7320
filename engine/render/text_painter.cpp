/*
 * Turns a laid-out text into one textured quad per visible glyph. Line and pen positions are
 * worked out in layout units, then mapped to target pixels through the placement's two axis
 * vectors. The atlas supplies a bitmap for the drawn size, and the quad goes to the writer with a
 * state copied from the writer's current one.
 */
#include "engine/render/text_painter.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kItalicSlant = 0.21f;  // horizontal shift per pixel above the baseline

bool Invisible(char32_t cp) { return cp <= U' ' || cp == 0x7F || cp == 0xA0 || cp == 0x3000; }

}  // namespace

int PaintText(PacketWriter& writer, FrameResources& resources, const text::TextLayout& layout,
              const TextPlacement& p) {
  DrawState st = writer.state();
  st.builtin = BuiltinProgram::Text;
  st.shader = nullptr;
  st.material = nullptr;
  st.blend = BlendMode::Alpha;
  st.depthTest = st.depthWrite = st.cullBack = false;
  text::GlyphAtlas& atlas = resources.glyphs();

  // Pixels per layout unit on each axis. A zero-length axis has to leave here, before the
  // divisions that make the unit vectors.
  const float sx = std::hypot(p.right.x, p.right.y), sy = std::hypot(p.down.x, p.down.y);
  if (sx <= 0 || sy <= 0) return 0;
  const Vector2 ur{p.right.x / sx, p.right.y / sx}, ud{p.down.x / sy, p.down.y / sy};
  const bool aligned = std::fabs(p.right.y) < 1e-4f * sx && std::fabs(p.down.x) < 1e-4f * sy &&
                       p.right.x > 0 && p.down.y < 0 && std::fabs(sx - sy) < 1e-3f * sx;
  // Glyphs take the larger scale on both axes, so unequal axes spread the pens apart without
  // stretching the glyph shapes.
  const float scale = std::max(sx, sy);
  const float kPage = 1.f / text::GlyphAtlas::kPageSize;

  // Row 0, 1 or 2 puts none, half or all of the spare height above the text: 100 high with 40 of
  // text starts at 30 for the middle row.
  float y = (p.height - layout.height) * static_cast<float>(p.row) * 0.5f;
  int drawn = 0;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const text::LaidLine& line = layout.lines[i];
    // The first line is drawn even when it doesn't fit; later ones may overshoot by half a target
    // pixel, converted here to layout units.
    if (p.truncate && p.row == 0 && i > 0 && y + line.height > p.height + 0.5f / sy) break;
    const float baseline = y + (line.height - (line.ascent + line.descent)) * 0.5f + line.ascent;
    const float x_line = (p.width - line.width) * static_cast<float>(p.column) * 0.5f;
    y += line.height;
    ++drawn;
    for (uint32_t k = line.first; k < line.first + line.count; ++k) {
      const text::LaidGlyph& g = layout.glyphs[k];
      if (Invisible(g.codepoint)) continue;
      const float wanted = g.size * scale;
      // Pen on the baseline, in target pixels.
      Vector2 pen{p.origin.x + p.right.x * (x_line + g.x) + p.down.x * baseline,
                  p.origin.y + p.right.y * (x_line + g.x) + p.down.y * baseline};
      float shift = 0;
      if (aligned) {
        pen.y = std::round(pen.y);
        // Floor keeps the shift within 0 to 1 for negative pens too: -0.25 gives pixel -1 and
        // shift 0.75.
        float whole = std::floor(pen.x);
        shift = pen.x - whole;
        pen.x = whole;
      }
      const text::AtlasGlyph* ag = atlas.Get(g.codepoint, wanted, g.bold, shift);
      if (!ag || ag->w == 0) continue;
      const float k2 = wanted / text::GlyphAtlas::RasterSize(wanted);
      // Corners as offsets from the pen: x along the text, y above the baseline.
      const float x0 = ag->x0 * k2, x1 = (ag->x0 + ag->w) * k2;
      const float top = -ag->y0 * k2, bottom = -(ag->y0 + ag->h) * k2;
      auto corner = [&](float ox, float oy) {
        // Ink above the baseline leans right and ink below it leans left; 10 pixels up moves 2.1.
        if (p.italic) ox += oy * kItalicSlant;
        return Vector2{pen.x + ur.x * ox - ud.x * oy, pen.y + ur.y * ox - ud.y * oy};
      };
      const Vector2 c[4] = {corner(x0, bottom), corner(x1, bottom), corner(x1, top),
                            corner(x0, top)};
      const float s0 = ag->x * kPage, s1 = (ag->x + ag->w) * kPage;
      const float t_top = ag->y * kPage, t_bottom = (ag->y + ag->h) * kPage;
      Color col = p.color;
      if (g.hasColor) col = {g.color.r, g.color.g, g.color.b, g.color.a * p.color.a};
      const Vertex v[4] = {MakeVertex(c[0].x, c[0].y, p.z, s0, t_bottom, col),
                           MakeVertex(c[1].x, c[1].y, p.z, s1, t_bottom, col),
                           MakeVertex(c[2].x, c[2].y, p.z, s1, t_top, col),
                           MakeVertex(c[3].x, c[3].y, p.z, s0, t_top, col)};
      st.texture = resources.GlyphPage(ag->page);
      writer.SetState(st);
      writer.Quad(v);
    }
  }
  return drawn;
}

}  // namespace engine
