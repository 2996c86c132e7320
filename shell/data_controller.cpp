/*
 * Keeps the player's progress as integers and text under string keys in Prefs, with no cached
 * copy, so a getter reads what the store holds at that moment. Unlock state is encoded in whether
 * a key exists, while selections and levels are encoded in the value. The component adds one thing
 * to these accessors: its first live instance survives scene loads and, in Start, fills in the
 * values a new player needs.
 */
#include "shell/data_controller.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

namespace shell {
namespace {

using engine::Prefs;

// The id is appended to the prefix, so item 2 of "UnlockSpinner" is looked up as "UnlockSpinner2".
// The stored value is never read, because a stored 0 would look the same as the default of a
// missing key.
bool HasFlag(const char* prefix, int id) { return Prefs::HasKey(prefix + std::to_string(id)); }
void StoreFlag(const char* prefix, int id) { Prefs::SetInt(prefix + std::to_string(id), 0); }

// The twelve level keys in seeding order.
constexpr const char* kLevelKeys[] = {
    "levelballsorteasy",   "levelballsortnormal",   "levelballsorthard",  "levelhalloweenshooter",
    "levelhexapuzzleeasy", "levelhexapuzzlenormal", "levelhexapuzzlhard", "levelgumlark",
    "levelcolorsorteasy",  "levelcolorsortnormal",  "levelcolorsorthard", "levelcolorsortexpert",
};

}  // namespace

void DataController::Awake() {
  // One store per run: a second start-up scene's copy goes away before it
  // starts, so it neither replaces the live store nor seeds again.
  if (instance_ && instance_.get() != this) {
    // The whole game object is destroyed, not just this component, so anything else placed on it
    // goes too.
    Destroy(&gameObject());
    return;
  }
  // Claimed here rather than in Start, because Start uses this reference to tell the live store
  // from a rejected copy.
  instance_ = this;
}

void DataController::Start() {
  // A copy turned away in Awake stops here even if its Start still runs, so it is neither kept
  // across scene loads nor allowed to seed.
  if (instance_.get() != this) return;
  engine::DontDestroyOnLoad(gameObject());
  SeedFirstValues();
}

void DataController::OnDestroy() {
  // A rejected copy is destroyed while the live store is still registered; without this test its
  // end would empty the reference to the live one.
  if (instance_.get() == this) instance_.Reset();
}

// Each key is tested on its own, so repeated calls are harmless and a store that lacks some keys
// gets just those. A saved level of 7 stays 7, while an absent level becomes 1. The level keys are
// listed a second time in the property lines below, and both spellings must match exactly, or the
// getter would read 0 after seeding.
void DataController::SeedFirstValues() {
  if (!GetUnlockWrapBubble(0)) SetUnlockWrapBubbles(0);
  if (!GetUnlockSpinner(0)) SetUnlockSpinner(0);
  if (!GetUnlockTrisBoard(0)) SetUnlockTrisBoard(0);
  if (!GetUnlockKnifeHit(0)) SetUnlockKnifeHit(0);
  if (!GetUnlockBalloonPumping(0)) SetUnlockBalloonPumping(0);
  if (!GetUnlockSlim(0)) SetUnlockSlim(0);
  if (!GetUnlockStretchBall(0)) SetUnlockStretchBall(0);
  for (const char* key : kLevelKeys)
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
}

int DataController::WrapBubble() { return Prefs::GetInt("WrapBubble", 0); }
void DataController::SetWrapBubble(int value) { Prefs::SetInt("WrapBubble", value); }
// The bare key holds the selected index, while the unlock flags use the same text with a number
// added: "UnlockKnifeHit" is the selection and "UnlockKnifeHit0" is the flag of item 0. Balloon
// pumping and stretch ball share this scheme, so a flag must always carry its id.
int DataController::KnifeBoardIndex() { return Prefs::GetInt("UnlockKnifeHit", 0); }
void DataController::SetKnifeBoardIndex(int value) { Prefs::SetInt("UnlockKnifeHit", value); }
int DataController::BalloonPumping() { return Prefs::GetInt("UnlockBalloonPumping", 0); }
void DataController::SetBalloonPumping(int value) { Prefs::SetInt("UnlockBalloonPumping", value); }
int DataController::StretchBall() { return Prefs::GetInt("UnlockStretchBall", 0); }
void DataController::SetStretchBall(int value) { Prefs::SetInt("UnlockStretchBall", value); }

bool DataController::GetUnlockWrapBubble(int id) { return HasFlag("UnlockWrap", id); }
void DataController::SetUnlockWrapBubbles(int id) { StoreFlag("UnlockWrap", id); }
bool DataController::GetUnlockSpinner(int id) { return HasFlag("UnlockSpinner", id); }
void DataController::SetUnlockSpinner(int id) { StoreFlag("UnlockSpinner", id); }
bool DataController::GetUnlockTrisBoard(int id) { return HasFlag("UnlockTrisBoard", id); }
void DataController::SetUnlockTrisBoard(int id) { StoreFlag("UnlockTrisBoard", id); }
bool DataController::GetUnlockKnifeHit(int id) { return HasFlag("UnlockKnifeHit", id); }
void DataController::SetUnlockKnifeHit(int id) { StoreFlag("UnlockKnifeHit", id); }
bool DataController::GetUnlockBalloonPumping(int id) { return HasFlag("UnlockBalloonPumping", id); }
void DataController::SetUnlockBalloonPumping(int id) { StoreFlag("UnlockBalloonPumping", id); }
bool DataController::GetUnlockSlim(int id) { return HasFlag("UnlockSlim", id); }
void DataController::SetUnlockSlim(int id) { StoreFlag("UnlockSlim", id); }
bool DataController::GetUnlockStretchBall(int id) { return HasFlag("UnlockStretchBall", id); }
void DataController::SetUnlockStretchBall(int id) { StoreFlag("UnlockStretchBall", id); }

// Defines one getter and setter pair per level key; LevelGumlark, for example, yields
// LevelGumlark() and SetLevelGumlark(int). Values are stored as given, with no range check, and
// each pair needs its declaration in the class.
#define SHELL_LEVEL_PROPERTY(Name, key)                        \
  int DataController::Name() { return Prefs::GetInt(key, 0); } \
  void DataController::Set##Name(int value) { Prefs::SetInt(key, value); }

SHELL_LEVEL_PROPERTY(LevelBallSortEasy, "levelballsorteasy")
SHELL_LEVEL_PROPERTY(LevelBallSortNormal, "levelballsortnormal")
SHELL_LEVEL_PROPERTY(LevelBallSortHard, "levelballsorthard")
SHELL_LEVEL_PROPERTY(LevelHalloweenshooter, "levelhalloweenshooter")
SHELL_LEVEL_PROPERTY(LevelHexaPuzzleEasy, "levelhexapuzzleeasy")
SHELL_LEVEL_PROPERTY(LevelHexaPuzzleNormal, "levelhexapuzzlenormal")
SHELL_LEVEL_PROPERTY(LevelHexaPuzzleHard, "levelhexapuzzlhard")
SHELL_LEVEL_PROPERTY(LevelGumlark, "levelgumlark")
SHELL_LEVEL_PROPERTY(LevelColorSortEasy, "levelcolorsorteasy")
SHELL_LEVEL_PROPERTY(LevelColorSortNormal, "levelcolorsortnormal")
SHELL_LEVEL_PROPERTY(LevelColorSortHard, "levelcolorsorthard")
SHELL_LEVEL_PROPERTY(LevelColorSortExpert, "levelcolorsortexpert")

#undef SHELL_LEVEL_PROPERTY

std::string DataController::PopItType() { return Prefs::GetString("popItType", ""); }
void DataController::SetPopItType(const std::string& value) {
  Prefs::SetString("popItType", value);
}

// The name takes the place of the numeric id, so "Star" is kept under "UnlockStar". The name must
// be identical, including case, when the flag is tested.
void DataController::SetUnlockPopIt(const std::string& PopItName) {
  Prefs::SetInt("Unlock" + PopItName, 0);
}
bool DataController::GetUnlockPopIt(const std::string& PopItName) const {
  return Prefs::HasKey("Unlock" + PopItName);
}

}  // namespace shell
