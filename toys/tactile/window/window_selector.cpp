/*
 * Shows one window and one background, and lets a sponge wipe grime off the pane in front. Touches
 * enter through CLearner, which hands GrimeMask::Wipe the segment between the last pointer
 * position and the current one. The mask keeps its grime three times over, as a coat value per
 * pixel, as their running sum and as texture alpha, and the three have to change together. Make
 * must come before any wipe, because without a texture the mask ignores strokes. WindowSelector
 * shares no state with the other two and reads what is shown from the objects' active flags.
 */
#include "toys/tactile/window/window_selector.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "shell/hub/scene_flow.h"

namespace toys {

using engine::Vector2;
using engine::Vector3;

namespace {
// Gives the position of the first active object; unset entries are skipped but still count as
// positions.
int ShownOf(const std::vector<engine::Ref<engine::GameObject>>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}
// Sets every object, not just the chosen one, so the result doesn't depend on what was active
// before. An index of -1 matches nothing and hides them all.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->SetActive(static_cast<int>(i) == index);
}
}  // namespace

// Range leaves out its upper bound: four backgrounds give Range(0, 3), hence 0, 1 or 2. A lone
// background is shown even though it is also the last.
void WindowSelector::Start() {
  if (!Windows.empty())
    ShowOnly(Windows, engine::Random::Range(0, static_cast<int>(Windows.size())));
  // The special background (the last) is never drawn here.
  if (BG.size() >= 2)
    ShowOnly(BG, engine::Random::Range(0, static_cast<int>(BG.size()) - 1));
  else
    ShowOnly(BG, BG.empty() ? -1 : 0);
  if (ReloadButton) ReloadButton->SetEnabled(false);
  Invoke("EnablePop", [this] { EnablePop(); }, kReloadOfferSeconds);
}

void WindowSelector::EnablePop() {
  if (ReloadButton) ReloadButton->SetEnabled(true);
}

void WindowSelector::btnReload() {
  shell::LoadSceneWithOverlay(engine::SceneManager::GetActiveScene().buildIndex(),
                              "WindowSelector.btnReload");
}

// Once shown, the special background stays through later presses, as only Start draws another.
// With no backgrounds the index is -1 and nothing changes.
void WindowSelector::btnP() {
  if (++_i < kPressesForSpecial) return;
  ShowOnly(BG, static_cast<int>(BG.size()) - 1);
  _i = 0;
}

int WindowSelector::shownWindow() const { return ShownOf(Windows); }
int WindowSelector::shownBackground() const { return ShownOf(BG); }

// ---- GrimeMask ---------------------------------------------------------------

void GrimeMask::Make(int width, int height) {
  auto side = [](int v, const char* what) {
    if (v > kMaxSide)
      engine::Log::Warningf("grime mask: a ", what, " of ", v, " pixels is held to ", kMaxSide);
    // At least one pixel a side keeps the coat from being empty after Make, so cleanShare has
    // something to divide by.
    return std::clamp(v, 1, kMaxSide);
  };
  texture_ = std::make_shared<engine::Texture2D>(side(width, "width"), side(height, "height"));
  texture_->SetName("GrimeMask");
  Reset();
}

void GrimeMask::Reset() {
  if (!texture_) return;
  // The coat is sized from the texture, so Make has to run this after each new texture; Wipe
  // indexes both with the same x and y.
  coat_.assign(static_cast<size_t>(texture_->width()) * texture_->height(), 1.f);
  coat_sum_ = static_cast<double>(coat_.size());
  for (int y = 0; y < texture_->height(); ++y)
    for (int x = 0; x < texture_->width(); ++x) texture_->SetPixel(x, y, grime);
  texture_->Apply();
}

// Gives fractional pixels, not clamped to the pane. With the centre at x 1, a size of 4 and 80
// pixels, world x 0 becomes (0 - 1) / 4 + 0.5 = 0.25, or pixel 20. The object's rotation and scale
// play no part.
Vector2 GrimeMask::ToPixel(Vector3 world) const {
  Vector3 c = transform().position();
  float u = (world.x - c.x) / size.x + 0.5f, v = (world.y - c.y) / size.y + 0.5f;
  return {u * texture_->width(), v * texture_->height()};
}

void GrimeMask::Wipe(Vector3 from, Vector3 to, float radius) {
  // Written as !(radius > 0) so that NaN is turned away too.
  if (!texture_ || !(radius > 0) || size.x <= 0 || size.y <= 0) return;
  const int w = texture_->width(), h = texture_->height();
  const float px_per_unit_x = w / size.x, px_per_unit_y = h / size.y;
  Vector2 a = ToPixel(from), b = ToPixel(to);
  // Work in world units along both axes: pixel deltas scaled back.
  float rx = radius * px_per_unit_x, ry = radius * px_per_unit_y;
  // Only the box around the stroke is visited. At 20 pixels a unit, a stroke from pixel x 20 to 60
  // with radius 0.5 covers columns 10 to 70.
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - rx)));
  int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + rx)));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - ry)));
  int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + ry)));
  // A stroke wholly off the pane leaves an empty box.
  if (x0 > x1 || y0 > y1) return;
  const float ax = a.x / px_per_unit_x, ay = a.y / px_per_unit_y;
  const float dx = b.x / px_per_unit_x - ax, dy = b.y / px_per_unit_y - ay;
  const float len2 = dx * dx + dy * dy;
  const float inner = 0.6f * radius;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float qx = (x + 0.5f) / px_per_unit_x, qy = (y + 0.5f) / px_per_unit_y;
      // The nearest point of the segment, as a fraction of its length; clamping rounds off the
      // ends. Press sends equal ends, so len2 is 0 and the division must be skipped.
      float t = len2 > 0 ? std::clamp(((qx - ax) * dx + (qy - ay) * dy) / len2, 0.f, 1.f) : 0.f;
      float ex = qx - (ax + t * dx), ey = qy - (ay + t * dy);
      float d = std::sqrt(ex * ex + ey * ey);
      if (d >= radius) continue;
      float keep = d <= inner ? 0.f : (d - inner) / (radius - inner);
      keep = keep * keep * (3 - 2 * keep);
      float& c = coat_[static_cast<size_t>(y) * w + x];
      // Taking the smaller value keeps a soft edge from putting grime back where an earlier stroke
      // cleaned deeper.
      float next = std::min(c, keep);
      if (next >= c) continue;
      // The sum drops by just what this pixel loses, which spares cleanShare a pass over the coat.
      coat_sum_ -= c - next;
      c = next;
      engine::Color px = grime;
      px.a = grime.a * c;
      texture_->SetPixel(x, y, px);
      changed = true;
    }
  }
  if (changed) texture_->Apply();
}

float GrimeMask::cleanShare() const {
  // Before Make there are no pixels, and the division would be 0 by 0.
  if (coat_.empty()) return 0;
  return static_cast<float>(1.0 - coat_sum_ / static_cast<double>(coat_.size()));
}

float GrimeMask::GrimeAt(Vector3 world) const {
  if (!texture_) return 0;
  Vector2 p = ToPixel(world);
  // A plain cast would turn -0.5 into 0 and read an edge pixel for a point off the pane.
  int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
  if (x < 0 || y < 0 || x >= texture_->width() || y >= texture_->height()) return 0;
  return coat_[static_cast<size_t>(y) * texture_->width() + x];
}

// ---- CLearner ----------------------------------------------------------------

void CLearner::Start() { orgPos = transform().position(); }

// Depth comes from orgPos, so Start has to have run.
void CLearner::MoveTo(Vector3 world) {
  transform().SetPosition({world.x, world.y, orgPos.z});
}

void CLearner::Press(const Tocco& t) {
  held_ = true;
  last_ = t.posizioneWorld;
  MoveTo(last_);
  if (mask) mask->Wipe(last_, last_, brushRadius);
  if (squeak) squeak->Play();
}

void CLearner::Keep(const Tocco& t) {
  // Without a press, last_ is left from an earlier touch, and the wipe would run from there.
  if (!held_) return;
  Vector3 now = t.posizioneWorld;
  MoveTo(now);
  if (mask) mask->Wipe(last_, now, brushRadius);
  last_ = now;
}

void CLearner::Release(const Tocco&) {
  held_ = false;
  transform().SetPosition(orgPos);
}

}  // namespace toys
