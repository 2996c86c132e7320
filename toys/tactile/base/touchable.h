#pragma once
// The toys' gesture recogniser: one object follows one finger (or one mouse
// button) and raises press, keep, release, begin-drag, drag, tap,
// double-tap, swipe, enter, exit and first-enter events, each carrying the
// touch record `Tocco`.
//
// Positions of the record: the screen side in viewport units of the camera
// (0..1 across its view, x and y clamped), the world side at the ray's hit on
// the object. Times are unscaled seconds, so a paused game (time scale 0)
// recognises the same gestures.
//
// One frame, in order: enter or exit (World mode, from a ray through the
// pointer), press (on the object only), keep (for any held pointer of the
// followed finger or button, on the object or not), begin drag and drag
// (once the press moved past `sogliaDrag`), release (tap or double tap, then
// swipe, then the release event). A mouse press keeps in its own frame; a
// touch keeps from the next frame on.
//
// In Screen mode nothing puts the record on the object, so only keep and
// release are raised; every toy uses World mode.
#include <optional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace toys {

enum class TipoInput { Screen = 0, World = 1 };
enum class SorgenteInput { Both = 0, MouseOnly = 1, TouchOnly = 2 };

// The touch record of one recogniser.
class Tocco {
 public:
  Tocco() = default;
  Tocco(int indiceTocco, engine::GameObject* objectTocco)
      : indiceTocco(indiceTocco), objectTocco(objectTocco) {}

  // Screen side (viewport units).
  engine::Vector3 posizione, delta, oldPosizione, posizioneIniziale, posizioneFinale;
  // The pointer is on the object.
  bool isOnObject = false;
  // World side (the ray's hit).
  engine::Vector3 posizioneWorld, deltaWorld, oldPosizioneWorld, posizioneInizialeWorld,
      posizioneFinaleWorld;
  // Held time, press time and release time (unscaled seconds).
  float tempoTocco = 0, tempoInizioTocco = 0, tempoFineTocco = 0;
  // Distance travelled since the press.
  float distanzaPercorsa = 0, distanzaPercorsaWorld = 0;
  // Where the previous touch was released.
  engine::Vector3 posizioneFinalePreviousTocco;
  int indiceTocco = 0;
  engine::Ref<engine::GameObject> objectTocco;

  // Mean speed of this touch: distance travelled per held second (0 while
  // nothing has been held yet).
  float VelocitaMedia() const { return tempoTocco > 0 ? distanzaPercorsa / tempoTocco : 0.f; }
};

// Events with their authored handlers, raised in binding order.
class EventoTocco : public engine::AuthoredEvent<const Tocco&> {};
class EventoSwipe : public engine::AuthoredEvent<engine::Vector3> {};

class Touchable : public engine::Behaviour {
 public:
  TipoInput tipoInput = TipoInput::World;
  SorgenteInput sorgenteInput = SorgenteInput::Both;
  // When false, a pointer over a user-interface control is not ray-tested.
  bool passaAttraversoUI = false;
  int indiceTocco = 0;    // finger id followed
  int mousePulsante = 0;  // mouse button followed
  int layerMask = engine::Physics::DefaultRaycastLayers;
  float sogliaDrag = 0.01f;
  float sogliaSwipeDistanza = 0.03f;
  float sogliaSwipeVelocita = 0.2f;  // distance per second
  float sogliaSwipeTempo = 0.3f;     // a swipe is held for less
  float sogliaTapTempo = 0.26f;      // a tap is held for less
  float sogliaTempoDoppioTap = 0.26f;
  float sogliaDistanzaDoppioTap = 0.1f;
  // The second tap of a double tap raises only the double-tap event.
  bool doppioTapEscludeSingleTap = false;
  float lunghezzaRaycast = 100;
  Tocco tocco;            // made when the component starts
  bool DEBUG_ON = false;  // each event writes its name to the log

  // This frame's pointer state.
  bool inputPress = false, inputKeep = false, inputRelease = false;

  EventoTocco onPress, onKeep, onRelease, onBeginDrag, onDrag, onExit, onEnter, onTap, onDoubleTap,
      onFirstEnter;
  EventoSwipe onSwipe;

  float deltaTime = 0;                     // this frame's unscaled frame time
  engine::Ref<engine::Camera> teleCamera;  // the main camera when unset at start
  engine::Vector3 coordinate;              // last viewport position of the pointer
  engine::Ref<engine::Transform> trans;    // what the ray must hit (own, at start)

  bool isFirstEnter = false, premuto = false, hasDragged = false, doubleTapEligible = false;
  // The engine's event system, when none is set at start (asked whether the
  // pointer is over a control; without one it never is).
  engine::EventSystem* eventSystem = nullptr;

  void Start() override;
  void Update() override;

  // The followed pointer in screen pixels (zero when it is not active).
  engine::Vector3 GetPointerScreenPosition() const;
  // The same in the camera's viewport, x and y clamped to [0, 1].
  engine::Vector3 GetPointerNormalizedPosition() const;
  engine::Vector3 GetPointerWorldPosition() const;
  // Whether the followed pointer is over a user-interface control.
  bool IsPointerOnUI() const;
  // Whether a mouse is present.
  bool CheckMouseInput() const;
  void DebugPrint(std::string_view message) const;
  void ClearConsole() {}

 private:
  // Whether the followed mouse button is held, pressed or released this frame.
  bool MouseActive() const;
  // The touch of the followed finger, if it is on the screen.
  std::optional<engine::Touch> FollowedTouch() const;
  void Raycast();
  void Press(engine::Vector3 p);
  void Keep(engine::Vector3 p);
  void BeginDrag();
  void Drag();
  void Release(engine::Vector3 p);
  void Tap();
  void Swipe(engine::Vector3 direction);
  void Enter();
  void Exit();
  void Raise(EventoTocco& event, std::string_view name);
};

}  // namespace toys
