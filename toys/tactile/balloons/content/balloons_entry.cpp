// The balloon and bulb toys' places in the hub (all on the Toys tab).
#include "shell/room/room.h"
#include "toys/tactile/balloons/content/balloons_scenes.h"

namespace toys::balloons::content {
namespace {
// The recipe is handed over as a function and builds nothing at this point. The name is the
// scene's identity and the label its wording for the player, so the label can change alone.
const shell::room::Registration kBalloonPopEntry{{.name = kBalloonPop,
                                                  .recipe = BuildBalloonPop,
                                                  .label = "Balloon Pop",
                                                  .tab = shell::Tab::Toys}};
// The popping toys form their event string from the scene name, as in BulbSmash_GamePlay, so
// renaming a scene renames its event too.
const shell::room::Registration kBulbSmashEntry{
    {.name = kBulbSmash, .recipe = BuildBulbSmash, .label = "Bulb Smash", .tab = shell::Tab::Toys}};
const shell::room::Registration kBrickBreakerEntry{{.name = kBrickBreaker,
                                                    .recipe = BuildBrickBreaker,
                                                    .label = "Brick Breaker",
                                                    .tab = shell::Tab::Toys}};
const shell::room::Registration kWoodSmasherEntry{{.name = kWoodSmasher,
                                                   .recipe = BuildWoodSmasher,
                                                   .label = "Wood Smasher",
                                                   .tab = shell::Tab::Toys}};
// Choosing a skin reloads the active scene by name, so the name given here has to lead back to
// this recipe.
const shell::room::Registration kBalloonPumpingEntry{{.name = kBalloonPumping,
                                                      .recipe = BuildBalloonPumping,
                                                      .label = "Balloon Pump",
                                                      .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::balloons::content
