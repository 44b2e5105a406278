#pragma once
// The player's mouth: food that reaches this trigger volume is eaten (the hunger bar gains and the eating
// sound plays) and the food object is destroyed. Anything that is not food is ignored.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class foodTrigger : public Component {
public:
    /// Eats `food` when it is food.
    void eat(GameObject& food);

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<foodTrigger>&) {}
};

}  // namespace hn
