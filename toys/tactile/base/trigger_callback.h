#pragma once
// 3D trigger contacts as events carrying the other collider's tag.
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/ui/ui_event.h"

namespace toys {

class TriggerCallback : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  class EventoStringa : public engine::AuthoredEvent<const std::string&> {};
  EventoStringa callbackEnter, callbackStay, callbackExit;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace toys
