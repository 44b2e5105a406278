/*
 * Polls the sources every frame, skipping null ones; an empty list hides the target.
 */
#include "game/food/show_with_any.h"

#include "game/night/night_objects.h"

namespace hn {

void ShowWithAny::lateUpdate() {
    bool any = false;
    for (const Ref<GameObject>& s : sources)
        if (GameObject* o = s.get(); o && o->activeInHierarchy()) any = true;
    setActive(target, any);
}

}  // namespace hn
