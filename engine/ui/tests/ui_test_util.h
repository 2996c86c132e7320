#pragma once
// Helpers for UI tests: a canvas over a 1080 x 1920 screen and boxes placed
// in screen pixels (x, y of the bottom-left corner).
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_service.h"

namespace engine::uitest {

inline GameObject& MakeCanvas(Scene& scene, const std::string& name = "Canvas", int sort = 0) {
  GameObject& go = scene.CreateUI(name);
  go.AddComponent<Canvas>().sortingOrder = sort;
  return go;
}

// A rect under `parent` covering screen pixels [x, x+w] x [y, y+h] (canvas scale 1,
// parent covering the screen from 0,0).
inline GameObject& MakeBox(Scene& scene, Transform* parent, const std::string& name, Rect r,
                           bool image = true) {
  GameObject& go = scene.CreateUI(name, parent);
  RectTransform& rt = *go.rectTransform();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({r.x, r.y});
  rt.SetSizeDelta({r.width, r.height});
  if (image) go.AddComponent<Image>();
  return go;
}

// Records pointer events as "name:kind".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData&) override { Add("drop"); }

 private:
  void Add(const char* kind) { log_->push_back(name() + ":" + kind); }
  std::vector<std::string>* log_;
};

// The log without enter/exit entries (and without potential-drag entries
// unless asked for), with runs of drags collapsed to one.
inline std::vector<std::string> Presses(const std::vector<std::string>& log,
                                        bool keep_init = false) {
  std::vector<std::string> out;
  for (const std::string& e : log) {
    if (e.ends_with(":enter") || e.ends_with(":exit")) continue;
    if (!keep_init && e.ends_with(":init")) continue;
    if (!out.empty() && out.back() == e && e.ends_with(":drag")) continue;
    out.push_back(e);
  }
  return out;
}

}  // namespace engine::uitest
