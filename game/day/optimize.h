#pragma once
// The level designer's coarse hiding: while the player's body stands inside a zone (a building), one set
// of objects is off, another on, and optionally the terrain draws no trees; leaving undoes it.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Terrain;

class ObjectOptimize : public Component {
public:
    std::vector<Ref<GameObject>> objFalse;  ///< hidden inside the zone
    std::vector<Ref<GameObject>> objTrue;   ///< shown inside the zone
    bool bterr = false;                     ///< also switch the terrain's trees
    Ref<Terrain> _terrain;                  ///< the scene's terrain, found at start

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflect<ObjectOptimize>& r);
};

/// At the start: the terrain draws its trees to 150 m and the street objects show.
class terrTreeTrigger : public Component {
public:
    Ref<Terrain> _terr;
    Ref<GameObject> streetobj;
    void start() override;
    static void reflect(Reflect<terrTreeTrigger>& r);
};

/// Carried by some scenes; it does nothing.
class OptimezeTriggChek : public Component {
public:
    static void reflect(Reflect<OptimezeTriggChek>&) {}
};

}  // namespace hn
