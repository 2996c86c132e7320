#include "app/ad_placeholder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/ads/simulated_ad_network.h"
#include "platform/desktop/desktop_backend.h"
#include "shell/platform_services.h"

namespace app {

using platform::WindowPointerEvent;

engine::Rect AdCloseButtonRect(float w, float /*h*/) {
  float size = std::max(48.f, w * 0.12f);
  return {w - size - 16, 16, size, size};
}

AdPlaceholderLayout LayoutAdPlaceholder(float w, float h, const std::string& title,
                                        const std::string& reward_line) {
  AdPlaceholderLayout out;
  out.backdrop.rect = {0, 0, w, h};
  out.backdrop.label = title;
  out.backdrop.textSize = engine::ImmediateGui::TextSizeFor(title, out.backdrop.rect);
  out.hasReward = !reward_line.empty();
  if (out.hasReward) {
    out.reward.rect = {w * 0.1f, h * 0.55f, w * 0.8f, h * 0.06f};
    out.reward.label = reward_line;
    out.reward.textSize = engine::ImmediateGui::TextSizeFor(reward_line, out.reward.rect);
  }
  out.close.rect = AdCloseButtonRect(w, h);
  out.close.label = "X";
  out.close.textSize = engine::ImmediateGui::TextSizeFor("X", out.close.rect);
  return out;
}

namespace {

// The pointer side of the placeholder, shared with the window's capture so
// that neither outlives the other's data.
struct PointerState {
  std::weak_ptr<platform::SimulatedAdNetwork> network;
  int screen_width = 0, screen_height = 0;
  std::set<std::pair<bool, long long>> taken;  // (mouse, id) of presses the ad took
  bool close_armed = false;                    // the primary press began on the close button
  engine::Vector2 pointer;                     // last pointer position the ad saw (GUI space)
  bool pointer_seen = false;
  bool primary_held = false;

  bool AdUp() const {
    auto n = network.lock();
    return n && n->ShownFullScreenAd().has_value();
  }
  engine::Vector2 ToGui(engine::Vector2 screen) const {
    return {screen.x, static_cast<float>(screen_height) - screen.y};
  }
  engine::Rect CloseRect() const {
    return AdCloseButtonRect(static_cast<float>(screen_width), static_cast<float>(screen_height));
  }
  static bool Primary(const WindowPointerEvent& e) { return !e.mouse || e.id == 0; }

  std::set<engine::KeyCode> keys_taken;  // keys pressed while an ad was up

  // Keys go to the ad while it is up, as on a phone: the back key closes it
  // (a rewarded ad pays only when its time was watched) and nothing reaches
  // the game under it. A key held before the ad came up still gets its release.
  bool OfferKey(engine::KeyCode key, bool down) {
    if (!down) return keys_taken.erase(key) > 0;
    if (!AdUp()) return false;
    keys_taken.insert(key);
    if (key == engine::KeyCode::Escape)
      if (auto n = network.lock()) n->Close();
    return true;
  }

  // True when the event is the ad's (it then never reaches the engine).
  bool Offer(const WindowPointerEvent& e) {
    const std::pair<bool, long long> key{e.mouse, e.id};
    const bool up = AdUp();
    engine::Vector2 at = ToGui(e.position);
    switch (e.kind) {
      case WindowPointerEvent::Down:
        if (!up) return false;
        taken.insert(key);
        if (Primary(e)) {
          close_armed = CloseRect().Contains(at);
          primary_held = true;
        }
        pointer = at;
        pointer_seen = true;
        return true;
      case WindowPointerEvent::Move: {
        bool mine =
            e.mouse ? std::any_of(taken.begin(), taken.end(), [](const auto& k) { return k.first; })
                    : taken.count(key) > 0;
        if (!up && !mine) return false;
        pointer = at;
        pointer_seen = true;
        return true;
      }
      case WindowPointerEvent::Up: {
        if (!taken.erase(key)) return false;  // a press the game took before the ad
        if (Primary(e)) {
          primary_held = false;
          bool close = close_armed && CloseRect().Contains(at);
          close_armed = false;
          if (close && up)
            if (auto n = network.lock()) n->Close();
        }
        pointer = at;
        return true;
      }
    }
    return false;
  }
};

class AdPlaceholder : public engine::Service {
 public:
  explicit AdPlaceholder(engine::Engine& e) : engine_(e), state_(std::make_shared<PointerState>()) {
    // After the immediate GUI starts its frame, before behaviours update.
    hook_ = e.AddHook(
        engine::Phase::PreUpdate, [this] { Frame(); }, -80);
  }
  ~AdPlaceholder() override { engine_.RemoveHook(hook_); }

  void Attach(platform::DesktopBackend& window) {
    Refresh();
    std::shared_ptr<PointerState> state = state_;
    window.SetPointerCapture([state](const WindowPointerEvent& e) { return state->Offer(e); });
    window.SetKeyCapture([state](engine::KeyCode k, bool down) { return state->OfferKey(k, down); });
  }

 private:
  // The network and the screen as they are now.
  std::shared_ptr<platform::SimulatedAdNetwork> Refresh() {
    auto network = std::dynamic_pointer_cast<platform::SimulatedAdNetwork>(
        engine_.GetService<shell::PlatformServices>().adsClient);
    state_->network = network;
    state_->screen_width = engine_.screen().width;
    state_->screen_height = engine_.screen().height;
    return network;
  }

  void Frame() {
    auto network = Refresh();
    auto shown = network ? network->ShownFullScreenAd() : std::nullopt;
    if (!shown) return;
    float w = static_cast<float>(engine_.screen().width);
    float h = static_cast<float>(engine_.screen().height);
    bool rewarded = shown->format != platform::AdFormat::Interstitial;
    std::string title = rewarded ? "Rewarded ad (simulated)" : "Advertisement (simulated)";
    std::string reward;
    if (rewarded && shown->grants_reward) {
      double left = std::max(0.0, shown->reward_duration_seconds - shown->elapsed_seconds);
      reward = shown->reward_earned
                   ? "Reward earned"
                   : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
    AdPlaceholderLayout layout = LayoutAdPlaceholder(w, h, title, reward);
    bool over = state_->pointer_seen && layout.close.rect.Contains(state_->pointer);
    layout.close.hovered = over;
    layout.close.pressed = over && state_->primary_held && state_->close_armed;
    engine::ImmediateGui& gui = engine::ImmediateGui::Of(engine_);
    gui.Add(layout.backdrop);
    if (layout.hasReward) gui.Add(layout.reward);
    gui.Add(layout.close);
  }

  engine::Engine& engine_;
  std::shared_ptr<PointerState> state_;
  int hook_ = 0;
};

}  // namespace

void InstallAdPlaceholder(engine::Engine& engine, platform::DesktopBackend& window) {
  engine.GetService<AdPlaceholder>().Attach(window);
}

}  // namespace app
