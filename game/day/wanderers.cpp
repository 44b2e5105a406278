/*
 * Moves four independent things once per frame: a screen marker, a flying ghost, a walking figure
 * and a slowly turning object. The marker projects its target through the camera into its parent's
 * rectangle and removes itself on arrival. The ghost steers towards a helper point that is either
 * a random spot near home or the player's position. The walking figure sends its agent to one
 * waypoint until it is near, then draws another. They share no state with each other.
 */
#include "game/day/wanderers.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hn {

// ----------------------------------------------------------------------------------------- Waypoint

std::string Waypoint::distanceLabel(float d) {
    // 48 bytes hold even the largest float: 39 digits, ".0", "M" and the terminator make 43.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1fM", static_cast<double>(d));
    return buf;
}

void Waypoint::start() {
    iconImg = getComponent<Image>();
    distanceText = nullptr;
    // The search can also return a label on the marker itself, so that one is passed over.
    for (Text* t : gameObject().getComponentsInChildren<Text>(true))
        if (&t->gameObject() != &gameObject()) {
            distanceText = t;
            break;
        }
}

void Waypoint::update() {
    Transform* goal = target.get();
    if (!goal) {
        // Without `destr` the marker stays as it was last drawn once its target is gone.
        if (destr) destroy(&gameObject());
        return;
    }
    // Arrival is tested before the camera is looked at, so the marker also goes away when the
    // target is off screen or no camera is set.
    if (Transform* p = player.get()) {
        float d = distance(p->position(), goal->position());
        if (Text* t = distanceText.get()) t->text = distanceLabel(d);
        if (d < closeEnoughDist) {
            destroy(&gameObject());
            return;
        }
    }
    Camera* c = cam.get();
    if (!c) return;
    Vec3 toTarget = goal->position() - c->transform().position();
    // A camera practically on the target gives no usable direction. The zero vector makes the dot
    // product 0, which counts as not in front and hides the marker.
    Vec3 dir = toTarget.length() <= 0.00001f ? Vec3{} : toTarget.normalized();
    // Positive means less than 90 degrees off the view direction. A point behind the camera would
    // otherwise project to a mirrored, misleading place on the screen.
    bool inFront = dot(dir, c->transform().forward()) > 0;
    // Only the image and the label are switched, not the whole object, so this update keeps
    // running and can show them again.
    if (Image* icon = iconImg.get()) icon->setEnabled(inFront);
    if (Text* t = distanceText.get()) t->setEnabled(inFront);
    if (!inFront) return;
    // The marker's pivot goes on the target's screen point.
    auto* rect = getComponent<RectTransform>();
    Transform* parentT = transform().parent();
    auto* parent = parentT ? parentT->gameObject().getComponent<RectTransform>() : nullptr;
    if (!rect || !parent) return;
    Vec3 screen = c->worldToScreenPoint(goal->position());
    Vec2 local;
    if (!parent->screenPointToLocalPoint({screen.x, screen.y}, local)) return;
    Vec2 size = parent->size();
    Vec2 anchor = rect->anchorMin;
    // The local point is measured from the parent's pivot, but anchoredPosition from the marker's
    // anchor, so the gap between the two is taken off. With a parent 1920 wide, pivot 0.5 and
    // anchor 0, a local x of 100 becomes 100 + 960 = 1060. Only anchorMin is read, so this fits a
    // marker whose two anchors coincide.
    rect->anchoredPosition = {local.x - (anchor.x - parent->pivot.x) * size.x,
                              local.y - (anchor.y - parent->pivot.y) * size.y};
}

void Waypoint::reflect(Reflect<Waypoint>& r) {
    r.field("iconImg", &Waypoint::iconImg)
        .field("distanceText", &Waypoint::distanceText)
        .field("player", &Waypoint::player)
        .field("target", &Waypoint::target)
        .field("cam", &Waypoint::cam)
        .field("destr", &Waypoint::destr)
        .field("closeEnoughDist", &Waypoint::closeEnoughDist);
}

// ----------------------------------------------------------------------------------------- Ghost

void Ghost::awake() {
    GameObject* point = createObject("Target", &transform());
    // As a child of the home object, the point can be placed by local position and wander around
    // home, while the ghost itself is a separate transform.
    ghostPoint = &point->transform();
    if (GameObject* p = Engine::current()->findWithTag("Player1")) player = &p->transform();
}

void Ghost::newWanderPoint() {
    Vec3 v{Random::range(-flyingRadius, flyingRadius), Random::range(-flyingRadius, flyingRadius),
           Random::range(-flyingRadius, flyingRadius)};
    // The draw fills a cube, whose corners lie outside the sphere. With a radius of 5, (5, 5, 5)
    // has length 8.66 and is pulled back to about (2.89, 2.89, 2.89).
    if (v.length() > flyingRadius) v = v.normalized() * flyingRadius;
    if (Transform* t = ghostPoint.get()) t->setLocalPosition(v);
}

void Ghost::update() {
    float dt = Time::deltaTime();
    Transform* point = ghostPoint.get();
    Transform* p = player.get();
    // The distance is taken from the home object, not from the flying figure, so the ghost gives
    // up once the player leaves the area around home. The timer stands still meanwhile, and the
    // point stays at the player's last position until it runs out.
    if (p && point && distance(p->position(), transform().position()) <= attackRadius) {
        point->setPosition(p->position());
    } else if (timer <= 0) {
        newWanderPoint();
        timer = Random::range(nextPointTime.x, nextPointTime.y);
    } else {
        timer -= dt;
    }
    Transform* g = ghost.get();
    if (!g || !point) return;
    Vec3 dir = (point->position() - g->position()).normalized();
    // Without a direction to turn to, the ghost keeps its present heading.
    if (dir.lengthSq() > 0) {
        Quat from = g->rotation(), to = Quat::lookRotation(dir);
        // Linear interpolation of the two rotations (the short way round), normalised.
        float t = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
        // A quaternion and its negative are the same rotation. A negative dot product means the
        // blend would take the long way, so the target's sign is flipped.
        float s = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w < 0 ? -1.0f : 1.0f;
        Quat q{from.x + (s * to.x - from.x) * t, from.y + (s * to.y - from.y) * t, from.z + (s * to.z - from.z) * t,
               from.w + (s * to.w - from.w) * t};
        g->setRotation(q.normalized());
    }
    // The ghost flies along its own forward and not straight at the point, so it moves in curves
    // and keeps moving after reaching it.
    g->setPosition(g->position() + g->forward() * (ghostSpeed * dt));
}

void Ghost::reflect(Reflect<Ghost>& r) {
    r.field("ghostSpeed", &Ghost::ghostSpeed)
        .field("rotationSpeed", &Ghost::rotationSpeed)
        .field("flyingRadius", &Ghost::flyingRadius)
        .field("attackRadius", &Ghost::attackRadius)
        .field("nextPointTime", &Ghost::nextPointTime)
        .field("ghost", &Ghost::ghost)
        .field("ghostPoint", &Ghost::ghostPoint)
        .field("player", &Ghost::player)
        .field("timer", &Ghost::timer)
        .field("attackDistance", &Ghost::attackDistance)
        .field("attackFrequency", &Ghost::attackFrequency)
        .field("uron_player", &Ghost::uron_player);
}

// ----------------------------------------------------------------------------------------- AI_Pechka

void AI_Pechka::start() {
    // An agent already assigned is kept; the one on this object is only the fallback.
    if (!nav) nav = getComponent<NavMeshAgent>();
}

void AI_Pechka::update() {
    int n = static_cast<int>(waypoints.size());
    if (n == 0) return;
    if (waypoint_index < 0 || waypoint_index >= n) waypoint_index = 0;
    GameObject* w = waypoints[static_cast<size_t>(waypoint_index)].get();
    if (!w) return;
    if (NavMeshAgent* agent = nav.get()) agent->setDestination(w->transform().position());
    distCurrWayp = distance(transform().position(), w->transform().position());
    // `changeWayp` is cleared by a draw and set again by the next update that gets here, so two
    // draws are at least one update apart even when the new waypoint is also within 5 units.
    if (distCurrWayp < 5 && changeWayp) {
        changeWayp = false;
        drawWaypoint();
    } else {
        changeWayp = true;
    }
}

void AI_Pechka::drawWaypoint() {
    int n = static_cast<int>(waypoints.size());
    // With a single waypoint there is no other one to draw: the figure stays with it.
    if (n < 2) return;
    waypoint_last = waypoint_index;
    // Draws again until the index differs: with three waypoints and index 1 the result is 0 or 2.
    // The check for fewer than two above is what lets this loop end.
    do waypoint_index = Random::range(0, n);
    while (waypoint_index == waypoint_last);
}

void AI_Pechka::reflect(Reflect<AI_Pechka>& r) {
    r.field("nav", &AI_Pechka::nav)
        .field("waypoints", &AI_Pechka::waypoints)
        .field("waypoint_index", &AI_Pechka::waypoint_index)
        .field("waypoint_last", &AI_Pechka::waypoint_last)
        .field("distCurrWayp", &AI_Pechka::distCurrWayp)
        .field("changeWayp", &AI_Pechka::changeWayp);
}

// ----------------------------------------------------------------------------------------- rotatecamera

void rotatecamera::update() { transform().rotate({0, 20.0f * Time::deltaTime(), 0}); }

}  // namespace hn
