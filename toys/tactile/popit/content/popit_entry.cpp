// The pop-it's place in the hub: one scene behind the three sets' buttons.
#include "shell/room/room.h"
#include "toys/tactile/popit/content/popit_scene.h"

namespace toys::popit_content {
namespace {
const shell::room::Registration kPopItEntry{{.name = kPopItSceneName,
                                             .recipe = BuildPopItFidget,
                                             .buildIndex = kPopItBuildIndex,
                                             .tab = shell::Tab::Toys,
                                             .buttons = {{"PopIt Animals", "Pop-it Animals"},
                                                         {"Popit Vessels", "Pop-it Vessels"},
                                                         {"Popit Food", "Pop-it Food"}}}};
}  // namespace
}  // namespace toys::popit_content
