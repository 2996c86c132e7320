#pragma once
// Glyph quads of a laid-out text, for UI texts, immediate-mode labels and 3D
// text alike. Glyphs come from the glyph atlas at the size they are drawn,
// each bitmap whole (ink past a glyph's advance is not cut) and blended over
// what is under it, so neighbouring glyphs never leave a seam. Axis-aligned
// text sits on whole pixels vertically and on quarter pixels horizontally.
#include "engine/render/frame_resources.h"
#include "engine/render/packet_writer.h"
#include "engine/text/text_layout.h"

namespace engine {

struct TextPlacement {
  // Target pixels (y up) of the text rect's top-left corner, and the target
  // pixels one layout unit covers along the text's x and down its lines.
  Vector2 origin;
  Vector2 right{1, 0};
  Vector2 down{0, -1};
  float width = 0, height = 0;  // the rect, in layout units
  int column = 0;               // 0 left, 1 centre, 2 right
  int row = 0;                  // 0 top, 1 middle, 2 bottom
  bool truncate = false;        // lines below the rect's bottom are not drawn
  bool italic = false;
  Color color = Color::White();
  float z = 0;
};

// Writes the glyphs with the writer's current matrices (the state's texture,
// program and blend are the painter's). Returns the lines drawn.
int PaintText(PacketWriter& writer, FrameResources& resources, const text::TextLayout& layout,
              const TextPlacement& placement);

}  // namespace engine
