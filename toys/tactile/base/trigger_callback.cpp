/*
 * Forwards the three trigger contacts through one helper, which reads the other collider's tag and
 * raises the event only if a handler is bound to it.
 */
#include "toys/tactile/base/trigger_callback.h"

#include "engine/physics3d/collider.h"

namespace toys {
namespace {

void Raise(TriggerCallback::EventoStringa& event, engine::Collider& other) {
  if (event.hasBoundHandlers()) event.Invoke(other.tag());
}

}  // namespace

void TriggerCallback::OnTriggerEnter(engine::Collider& other) { Raise(callbackEnter, other); }
void TriggerCallback::OnTriggerStay(engine::Collider& other) { Raise(callbackStay, other); }
void TriggerCallback::OnTriggerExit(engine::Collider& other) { Raise(callbackExit, other); }

}  // namespace toys
