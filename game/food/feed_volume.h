#pragma once
// A trigger volume of a feeding trigger that lives on another object: the doors' trigger has one volume
// in each doorway, each a child of the figure standing there, so a doorway feeds only while the walking
// enemy stands in it. Food entering the volume is handed to `trigger`.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class eatTrigger;

class FeedVolume : public Component {
public:
    Ref<eatTrigger> trigger;  ///< who eats what enters this volume

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<FeedVolume>& r) { r.field("trigger", &FeedVolume::trigger); }
};

}  // namespace hn
