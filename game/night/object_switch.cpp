/*
 * Switches two lists of objects in one call, hiding first, so an object in both lists ends up
 * shown.
 */
#include "game/night/object_switch.h"

#include "game/night/night_objects.h"

namespace hn {

void ObjectSwitch::apply() {
    setActiveAll(hide, false);
    setActiveAll(show, true);
}

void ObjectSwitch::reflect(Reflect<ObjectSwitch>& r) {
    r.field("show", &ObjectSwitch::show)
        .field("hide", &ObjectSwitch::hide)
        .method("apply", &ObjectSwitch::apply);
}

}  // namespace hn
