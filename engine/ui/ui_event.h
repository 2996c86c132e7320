#pragma once
// Events of UI controls: listeners bound by a scene recipe ("persistent") are
// kept apart from listeners added by code at run time, so code can clear its
// own listeners without touching what the scene authored. Raising calls the
// persistent listeners first, then the run-time ones, each in adding order.
//
// A recipe binds a control to a handler of a component with Bind; the binding
// does nothing once the component is gone:
//
//   button.onClick.Bind(menu, &MainMenu::BtnOptions, "MainMenu.BtnOptions");
//   button.onClick.Bind(modes, [mode](GameModePanel& p) { p.OnClickButton(mode); });
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace engine {

// What Bind takes: a method of T or a callable given a T, with or without the
// event's arguments.
template <typename F, typename T, typename... Args>
concept BoundHandler = std::invocable<const F&, T&> || std::invocable<const F&, T&, Args...>;

template <typename... Args>
class AuthoredEvent {
 public:
  using Listener = typename Event<Args...>::Listener;
  using Id = typename Event<Args...>::Id;

  // Run-time listeners (owned ones as Event's).
  Id AddListener(Listener fn) { return runtime_.AddListener(std::move(fn)); }
  Id AddListener(const Object& owner, Listener fn) {
    return runtime_.AddListener(owner, std::move(fn));
  }
  template <typename B>
  Id AddListenerWhileEnabled(B& owner, Listener fn) {
    return runtime_.AddListenerWhileEnabled(owner, std::move(fn));
  }
  void RemoveListener(Id id) { runtime_.RemoveListener(id); }
  // Removes the run-time listeners only.
  void RemoveAllListeners() { runtime_.RemoveAllListeners(); }
  int listenerCount() const { return runtime_.listenerCount(); }

  // Authored listeners; `method` names the bound handler for logs and tools.
  Id AddPersistentListener(Listener fn, std::string method = {}) {
    methods_.push_back(std::move(method));
    return persistent_.AddListener(std::move(fn));
  }
  // An authored listener that calls `handler` on `component` while the
  // component exists: a method of it (with the event's arguments when it takes
  // them), or a callable given the component (and the arguments likewise), for
  // handlers with authored arguments. Listeners are copied when raised, so a
  // callable keeps no state of its own (share it, or keep it on the component).
  template <typename T, BoundHandler<T, Args...> F>
  Id Bind(T& component, F handler, std::string name = {}) {
    return AddPersistentListener(
        [ref = Ref<T>(component), handler = std::move(handler)](Args... args) {
          if (T* target = ref.get()) {
            if constexpr (std::invocable<const F&, T&, Args...>)
              std::invoke(handler, *target, args...);
            else
              std::invoke(handler, *target);
          }
        },
        std::move(name));
  }

  int persistentListenerCount() const { return persistent_.listenerCount(); }
  const std::string& persistentMethodName(int index) const {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(methods_.size()) ? methods_[index] : none;
  }

  // Whether anything at all is bound.
  bool hasBoundHandlers() const { return listenerCount() + persistentListenerCount() > 0; }

  void Invoke(Args... args) {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
  std::vector<std::string> methods_;
};

}  // namespace engine
