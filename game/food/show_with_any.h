#pragma once
// Keeps `target` shown exactly while any of `sources` is active in the hierarchy: the wish panel of the
// walking enemy at the doors shows while either door figure does, so the player sees what it asks for only
// while it is there.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ShowWithAny : public Component {
public:
    std::vector<Ref<GameObject>> sources;
    Ref<GameObject> target;

    /// After every frame step, so it follows what the frame did.
    void lateUpdate() override;
    static void reflect(Reflect<ShowWithAny>& r) {
        r.field("sources", &ShowWithAny::sources).field("target", &ShowWithAny::target);
    }
};

}  // namespace hn
