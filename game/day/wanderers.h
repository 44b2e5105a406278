#pragma once
// The objective marker on the screen, the flying ghosts, the figures that wander between waypoints and
// objects that turn slowly on the spot.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Camera;
class Image;
class NavMeshAgent;
class Text;

/// The objective marker: a UI element over its target with the distance to it; it removes itself when
/// the player arrives (or, with `destr`, when the target is gone).
class Waypoint : public Component {
public:
    Ref<Image> iconImg;       ///< the image on this object, found at start
    Ref<Text> distanceText;   ///< the first label among the children, found at start
    Ref<Transform> player;
    Ref<Transform> target;
    Ref<Camera> cam;
    bool destr = false;       ///< remove the marker once the target no longer exists
    float closeEnoughDist = 0;

    void start() override;
    void update() override;

    /// "12.3M": the distance with one digit after the point.
    static std::string distanceLabel(float d);

    static void reflect(Reflect<Waypoint>& r);
};

/// A figure drifting about its home point that homes in on the player when the player comes near.
class Ghost : public Component {
public:
    float ghostSpeed = 2;
    float rotationSpeed = 1;
    float flyingRadius = 5;
    float attackRadius = 10;
    Vec2 nextPointTime{0, 0};  ///< least and greatest seconds between wander points
    Ref<Transform> ghost;      ///< the moving figure
    Ref<Transform> ghostPoint; ///< "Target", a child of the home object made at creation
    Ref<Transform> player;     ///< the body tagged "Player1", found at creation
    float timer = 0;
    // Kept for the scenes that set them; the ghost has no attack.
    float attackDistance = 1;
    float attackFrequency = 1;
    float uron_player = 0;

    void awake() override;
    void update() override;
    /// A point within `flyingRadius` of the home object, as the flight point's local position.
    void newWanderPoint();

    static void reflect(Reflect<Ghost>& r);
};

/// A figure walking its agent between random waypoints, never the one it has just reached.
class AI_Pechka : public Component {
public:
    Ref<NavMeshAgent> nav;
    std::vector<Ref<GameObject>> waypoints;
    int waypoint_index = 0;
    int waypoint_last = 0;
    float distCurrWayp = 0;
    bool changeWayp = true;

    void start() override;
    void update() override;

    static void reflect(Reflect<AI_Pechka>& r);

private:
    void drawWaypoint();
};

/// Turns its object about its own vertical axis at 20 degrees a second of game time.
class rotatecamera : public Component {
public:
    void update() override;
    static void reflect(Reflect<rotatecamera>&) {}
};

}  // namespace hn
