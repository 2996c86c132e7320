#include "app/ad_placeholder.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/ui/event_system.h"
#include "engine/ui/immediate_gui.h"
#include "platform/ads/simulated_ad_network.h"
#include "shell/platform_services.h"

namespace app {
namespace {

class AdPlaceholder : public engine::Service {
 public:
  explicit AdPlaceholder(engine::Engine& e) : engine_(e) {
    // After the immediate GUI starts its frame, before behaviours update.
    hook_ = e.AddHook(engine::Phase::PreUpdate, [this] { Frame(); }, -80);
  }
  ~AdPlaceholder() override { engine_.RemoveHook(hook_); }

 private:
  void Frame() {
    auto network = std::dynamic_pointer_cast<platform::SimulatedAdNetwork>(
        engine_.GetService<shell::PlatformServices>().adsClient);
    auto shown = network ? network->ShownFullScreenAd() : std::nullopt;
    engine::EventSystem& events = engine::EventSystem::Of(engine_);
    if (!shown) {
      if (blocking_) {
        events.SetEnabled(was_enabled_);
        blocking_ = false;
      }
      return;
    }
    if (!blocking_) {
      was_enabled_ = events.enabled();
      events.SetEnabled(false);
      blocking_ = true;
    }
    float w = static_cast<float>(engine_.screen().width);
    float h = static_cast<float>(engine_.screen().height);
    bool rewarded = shown->format != platform::AdFormat::Interstitial;
    std::string title = rewarded ? "Rewarded ad (simulated)" : "Advertisement (simulated)";
    engine::ImmediateGui::Label({0, 0, w, h}, title);
    if (rewarded && shown->grants_reward) {
      double left = std::max(0.0, shown->reward_duration_seconds - shown->elapsed_seconds);
      std::string reward = shown->reward_earned ? "Reward earned"
                                                : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
      engine::ImmediateGui::Label({w * 0.1f, h * 0.55f, w * 0.8f, h * 0.06f}, reward);
    }
    float size = std::max(48.f, w * 0.12f);
    if (engine::ImmediateGui::Button({w - size - 16, 16, size, size}, "X")) network->Close();
  }

  engine::Engine& engine_;
  int hook_ = 0;
  bool blocking_ = false;
  bool was_enabled_ = true;
};

}  // namespace

void InstallAdPlaceholder(engine::Engine& engine) { engine.GetService<AdPlaceholder>(); }

}  // namespace app
