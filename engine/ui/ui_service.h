#pragma once
// The UI of one engine: its canvases, the per-frame canvas refresh and layout
// pass, the canvas raycaster and the draw list the desktop backend reads.
//
// Created on demand by the first canvas (or by EventSystem::current()).
// Per frame, at PreUpdate before the event system: root canvases are sized to
// the screen, then layout groups and content size fitters are applied.
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raycaster.h"

namespace engine {

// One graphic as the canvas walk found it.
struct UiNode {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas that sorts it
  Vector3 corners[4];        // world: bottom-left, top-left, top-right, bottom-right
  Rect clip{};               // world rect it is clipped to (when clipped)
  bool clipped = false;
  CanvasGroup::State group;  // combined canvas groups
  int sortOrder = 0;         // the canvas's sorting order
  int depth = 0;             // drawing order within the canvas (higher: in front)
  Color color;               // graphic's drawColor with the groups' alpha
};

// What the drawing backend draws, in drawing order (back to front).
struct UiDrawList {
  std::vector<UiNode> items;
  // Canvases in drawing order, with their covered screen rects.
  std::vector<Canvas*> canvases;
};

class UiService : public Service, public ScreenOverlay {
 public:
  explicit UiService(Engine& engine);
  ~UiService() override;
  // Draws every canvas, back to front (ui_painter.cpp).
  void PaintOverlay(OverlayContext& context) override;

  static UiService& Of(Engine& engine) { return engine.GetService<UiService>(); }

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Root and sort-overriding canvases, back to front.
  void SortedCanvases(std::vector<Canvas*>& out) const;

  // Sizes root canvases to the screen and applies layout (runs every frame;
  // call it after building or moving UI to read positions at once).
  void Refresh();

  // Walks one canvas (not the canvases nested in it that sort on their own).
  // With `raycast_only`, graphics that are no raycast targets or whose groups
  // do not block raycasts are left out, and with `point` (screen-space
  // canvases) so are those not under that screen point.
  void Collect(Canvas& canvas, std::vector<UiNode>& out, bool raycast_only,
               const Vector2* point = nullptr) const;
  // Every visible graphic of every canvas, back to front.
  void CollectDrawList(UiDrawList& out) const;

  // Hits under a screen point on every canvas, front first.
  void Raycast(Vector2 screen, std::vector<RaycastResult>& out);

  Engine& engine() { return engine_; }
  const PointerRaycaster* raycaster() const { return &raycaster_; }
  // Layout groups and fitters count themselves in while enabled; with none,
  // the per-frame layout pass is skipped.
  void AddLayoutUser(int delta) { layout_users_ += delta; }

 private:
  class CanvasRaycaster : public PointerRaycaster {
   public:
    explicit CanvasRaycaster(UiService& s) : service_(s) {}
    int priority() const override { return 1000; }
    void Raycast(Vector2 p, std::vector<RaycastResult>& out) override { service_.Raycast(p, out); }

   private:
    UiService& service_;
  };

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  CanvasRaycaster raycaster_;
  int hook_ = 0;
  int layout_users_ = 0;
  // Scratch buffers kept between frames.
  std::vector<UiNode> nodes_;
  std::vector<Canvas*> sorted_;
  UiDrawList draw_list_;
  std::vector<Vector2> fill_;
};

}  // namespace engine
