#pragma once
// Speeds one animation up from the fourth night on.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class speedAnim : public Component {
public:
    Ref<Animator> anim2;
    int day = 0;  ///< night value read at start

    void start() override;

    static void reflect(Reflect<speedAnim>& r);
};

}  // namespace hn
