/*
 * Polls mouse or touch state each frame and turns it into gesture events for one object, building
 * up a single shared record as the touch goes on. Update settles three input flags, then casts the
 * ray that decides whether the pointer is on the object, and only then runs the press, keep, drag
 * and release steps, which read that result. Release judges taps and swipes against what press and
 * keep gathered, and only afterwards overwrites the previous release's time and place. Start has
 * to run first, since the ray test compares hits with the transform stored there.
 */
#include "toys/tactile/base/touchable.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace toys {

using engine::Input;
using engine::Vector3;

namespace {

std::string VectorText(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void Touchable::Start() {
  // Replaces the whole record, so values written to it before the start are lost.
  tocco = Tocco(indiceTocco, &gameObject());
  if (!teleCamera) teleCamera = engine::Camera::main();
  if (!teleCamera)
    engine::Log::Warningf("Touchable on '", gameObject().name(),
                          "': no camera is set and there is no main camera; it stays idle");
  trans = &transform();
  if (!eventSystem) eventSystem = &engine::EventSystem::current();
}

bool Touchable::MouseActive() const {
  return Input::GetMouseButton(mousePulsante) || Input::GetMouseButtonDown(mousePulsante) ||
         Input::GetMouseButtonUp(mousePulsante);
}

std::optional<engine::Touch> Touchable::FollowedTouch() const {
  for (int i = 0; i < Input::touchCount(); ++i) {
    engine::Touch t = Input::GetTouch(i);
    // Matched by finger id, not by position in the touch list, which can shift as other fingers
    // come and go.
    if (t.fingerId == indiceTocco) return t;
  }
  return std::nullopt;
}

void Touchable::Update() {
  deltaTime = engine::Time::unscaledDeltaTime();
  inputPress = inputKeep = inputRelease = false;

  // The pointer: the followed mouse button with no touch on the screen, or
  // the followed finger among the touches.
  int touches = Input::touchCount();
  if (touches == 0) {
    if (MouseActive() && sorgenteInput != SorgenteInput::TouchOnly) {
      inputPress = Input::GetMouseButtonDown(mousePulsante);
      inputKeep = Input::GetMouseButton(mousePulsante);
      inputRelease = Input::GetMouseButtonUp(mousePulsante);
    }
  } else if (sorgenteInput != SorgenteInput::MouseOnly) {
    for (int i = 0; i < touches; ++i) {
      engine::Touch t = Input::GetTouch(i);
      if (t.fingerId == indiceTocco) {
        inputPress = t.phase == engine::TouchPhase::Began;
        inputRelease = t.phase == engine::TouchPhase::Ended;
        // A followed touch that neither began nor ended this frame counts as held, moving or not.
        inputKeep = !inputPress && !inputRelease;
        break;
      }
      inputPress = inputKeep = inputRelease = false;
    }
  }
  if (!inputPress && !inputKeep && !inputRelease) {
    // Cleared without an exit event; the next hit therefore raises enter again, even if the
    // pointer never left the object.
    tocco.isOnObject = false;
    return;
  }

  // The ray goes before the press because the press needs its answer. When a control blocks the
  // ray, the flag keeps its last value, which is false after an idle frame, so a touch that begins
  // on a control does not press the object.
  if (tipoInput == TipoInput::World && (passaAttraversoUI || !IsPointerOnUI())) Raycast();
  coordinate = GetPointerNormalizedPosition();
  if (inputPress && tocco.isOnObject) Press(coordinate);
  if (inputKeep) {
    Keep(coordinate);
    // Keep has just stored the current position, so the distance is up to date while the delta
    // lags. Pressed at x 0.50 and held at 0.52 a frame later, the distance 0.02 passes 0.01 and
    // the drag begins, but the delta is still 0; the first drag event comes a frame later with
    // 0.02.
    if (Vector3::Distance(tocco.posizioneIniziale, tocco.posizione) > sogliaDrag && premuto) {
      if (!hasDragged) BeginDrag();
      if (tocco.delta.SqrMagnitude() >= 1e-10f) Drag();
    }
  }
  if (inputRelease) Release(coordinate);
}

void Touchable::Raycast() {
  engine::Camera* cam = teleCamera.get();
  engine::RaycastHit hit;
  bool on = false;
  if (cam) {
    engine::Ray ray = cam->ScreenPointToRay(GetPointerScreenPosition());
    // Only a hit on this very transform counts; one on another object, a child included, is
    // treated as off.
    on = engine::Physics::Raycast(ray, hit, lunghezzaRaycast, layerMask) && trans &&
         hit.transform == trans.get();
  }
  if (on) {
    // Enter and exit are raised before the record changes, so their handlers still see the old
    // flag and the previous hit point.
    if (!tocco.isOnObject) Enter();
    tocco.isOnObject = true;
    tocco.posizioneWorld = hit.point;
  } else {
    if (tocco.isOnObject) Exit();
    tocco.isOnObject = false;
  }
}

void Touchable::Raise(EventoTocco& event, std::string_view name) {
  DebugPrint(name);
  event.Invoke(tocco);
}

void Touchable::Press(Vector3 p) {
  DebugPrint("Press");
  tocco.tempoTocco = 0;
  // All three start equal, which makes the first keep's delta zero.
  tocco.posizione = tocco.posizioneIniziale = tocco.oldPosizione = p;
  tocco.posizioneInizialeWorld = tocco.oldPosizioneWorld = tocco.posizioneWorld;
  tocco.tempoInizioTocco = engine::Time::unscaledTime();
  tocco.distanzaPercorsa = tocco.distanzaPercorsaWorld = 0;
  if (tocco.isOnObject) {
    // Stays set if the pointer slides off the object, so drag, tap and swipe depend only on where
    // the touch began.
    premuto = true;
    onPress.Invoke(tocco);
  }
}

void Touchable::Keep(Vector3 p) {
  DebugPrint("Keep");
  // The screen-side delta is the previous frame's step: it trails the pointer
  // by one frame.
  tocco.delta = tocco.posizione - tocco.oldPosizione;
  // This is path length, not displacement: 0.02 right and 0.02 back adds up to 0.04.
  tocco.distanzaPercorsa += tocco.delta.Magnitude();
  tocco.oldPosizione = tocco.posizione;
  if (tipoInput == TipoInput::World) {
    // Unlike the screen delta this one is current, as the ray has already run this frame. Off the
    // object the hit point stays put and the delta is zero.
    tocco.deltaWorld = tocco.posizioneWorld - tocco.oldPosizioneWorld;
    tocco.distanzaPercorsaWorld += tocco.deltaWorld.Magnitude();
    tocco.oldPosizioneWorld = tocco.posizioneWorld;
  }
  tocco.posizione = p;
  tocco.tempoTocco += deltaTime;
  onKeep.Invoke(tocco);
}

void Touchable::BeginDrag() {
  hasDragged = true;
  Raise(onBeginDrag, "BeginDrag");
}

void Touchable::Drag() { Raise(onDrag, "Drag"); }

void Touchable::Release(Vector3 p) {
  // Lets the next touch raise first-enter again; it fires at most once between releases.
  isFirstEnter = false;
  inputKeep = false;
  DebugPrint("Release");
  tocco.posizioneFinale = p;
  tocco.posizioneFinaleWorld = tocco.posizioneWorld;
  if (premuto) {
    if (!hasDragged && tocco.tempoTocco < sogliaTapTempo) Tap();
    // With the default limits, 0.05 travelled in 0.2 s is a speed of 0.25 and swipes, while 0.05
    // in 0.28 s is about 0.18 and does not. The limits use viewport distance even when the
    // reported vector is in world units.
    if (tocco.tempoTocco < sogliaSwipeTempo && tocco.distanzaPercorsa > sogliaSwipeDistanza &&
        tocco.VelocitaMedia() > sogliaSwipeVelocita) {
      Swipe(tipoInput == TipoInput::World
                ? tocco.posizioneFinaleWorld - tocco.posizioneInizialeWorld
                : tocco.posizioneFinale - tocco.posizioneIniziale);
    }
  }
  tocco.tempoFineTocco = engine::Time::unscaledTime();
  // Cleared only after the tap and swipe tests have used it; release handlers read a held time of
  // 0.
  tocco.tempoTocco = 0;
  premuto = hasDragged = false;
  tocco.posizioneFinalePreviousTocco = tocco.posizioneFinale;
  onRelease.Invoke(tocco);
}

void Touchable::Tap() {
  // The record still holds the previous release's time and place.
  bool second = doubleTapEligible &&
                Vector3::Distance(tocco.posizione, tocco.posizioneFinalePreviousTocco) <
                    sogliaDistanzaDoppioTap &&
                tocco.tempoInizioTocco - tocco.tempoFineTocco < sogliaTempoDoppioTap;
  // The gap runs from the last release to this press: released at 1.10 and pressed at 1.30 gives
  // 0.20, inside the default 0.26.
  if (second) {
    if (!doppioTapEscludeSingleTap) Raise(onTap, "Tap");
    Raise(onDoubleTap, "DoubleTap");
    // A third quick tap starts a new pair instead of making another double tap.
    doubleTapEligible = false;
  } else {
    DebugPrint("Tap");
    doubleTapEligible = true;
    onTap.Invoke(tocco);
  }
}

void Touchable::Swipe(Vector3 d) {
  // Checked here as well so the text is not built when logging is off.
  if (DEBUG_ON) DebugPrint("Swipe " + VectorText(d));
  onSwipe.Invoke(d);
}

void Touchable::Enter() {
  DebugPrint("Enter");
  if (!isFirstEnter) {
    Raise(onFirstEnter, "FirstEnter");
    isFirstEnter = true;
  }
  onEnter.Invoke(tocco);
}

void Touchable::Exit() { Raise(onExit, "Exit"); }

// Applies the same source rules as Update, so the position belongs to the pointer that set the
// flags.
Vector3 Touchable::GetPointerScreenPosition() const {
  if (Input::touchCount() == 0) {
    if (MouseActive() && sorgenteInput != SorgenteInput::TouchOnly) return Input::mousePosition();
  } else if (sorgenteInput != SorgenteInput::MouseOnly) {
    if (auto t = FollowedTouch()) return {t->position.x, t->position.y, 0};
  }
  return {};
}

Vector3 Touchable::GetPointerNormalizedPosition() const {
  engine::Camera* cam = teleCamera.get();
  if (!cam) return {};
  Vector3 v = cam->ScreenToViewportPoint(GetPointerScreenPosition());
  v.x = engine::mathf::Clamp01(v.x);
  v.y = engine::mathf::Clamp01(v.y);
  return v;
}

Vector3 Touchable::GetPointerWorldPosition() const {
  engine::Camera* cam = teleCamera.get();
  return cam ? cam->ScreenToWorldPoint(GetPointerScreenPosition()) : Vector3{};
}

bool Touchable::IsPointerOnUI() const {
  if (!eventSystem) return false;
  if (Input::touchCount() > 0) {
    if (sorgenteInput != SorgenteInput::MouseOnly)
      return eventSystem->IsPointerOverControl(indiceTocco);
    return false;
  }
  if (MouseActive() && sorgenteInput != SorgenteInput::TouchOnly)
    return eventSystem->IsPointerOverControl(-1 - mousePulsante);
  return false;
}

bool Touchable::CheckMouseInput() const { return Input::mousePresent(); }

void Touchable::DebugPrint(std::string_view message) const {
  if (DEBUG_ON) engine::Log::Info(message);
}

}  // namespace toys
