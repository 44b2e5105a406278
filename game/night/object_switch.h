#pragma once
// Shows one set of scene objects and hides another when a button or a scene event calls apply(): the
// television view's buttons, the tutorial panel.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ObjectSwitch : public Component {
public:
    std::vector<Ref<GameObject>> show;
    std::vector<Ref<GameObject>> hide;

    void apply();

    static void reflect(Reflect<ObjectSwitch>& r);
};

}  // namespace hn
