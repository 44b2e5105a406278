/*
 * Hides renderers and stops terrain drawing for the span of one camera's rendering. The camera
 * hook calls Apply before a camera renders and Restore afterwards, and the two share the lists
 * changed_ and terrainStates_, which hold what has to be put back. Apply reads the moving
 * renderers from a list that the late step rebuilds at intervals, so that it does not have to
 * search the hierarchy for each camera.
 */
#include "game/render/room_winter_regions.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace hn {

using render_util::drawable;

bool RoomWinterRegions::Area::Contains(Vec3 p) const {
    if (!bounds.contains(p)) return false;
    if (floorTriangles.empty()) return true;
    const Vec2 q{p.x, p.z};
    // Starting at the third point and stepping by three reads whole triangles only; one or two
    // points left over at the end are ignored.
    for (size_t i = 2; i < floorTriangles.size(); i += 3) {
        const Vec2 a = floorTriangles[i - 2], b = floorTriangles[i - 1], c = floorTriangles[i];
        // Each value is twice the signed area of the triangle made by an edge and the point, so
        // three equal signs put the point on the inner side of each edge. For (0,0), (4,0), (0,4)
        // and the point (1,1) they are 4, 8 and 4; the reverse winding makes them negative.
        const float e1 = Cross(b - a, q - a), e2 = Cross(c - b, q - b), e3 = Cross(a - c, q - c);
        if ((e1 >= -0.01f && e2 >= -0.01f && e3 >= -0.01f) || (e1 <= 0.01f && e2 <= 0.01f && e3 <= 0.01f))
            return true;
    }
    return false;
}

void RoomWinterRegions::onEnable() {
    // Room for everything one camera can switch, so the callbacks do not allocate once the lists are known.
    size_t most = outdoors.size();
    for (const Area& a : areas) most += a.interiors.size();
    changed_.reserve(most + movingVisuals_.capacity());
    terrainStates_.reserve(terrains.size());
    hook_.registerOn([this](Camera& c) { Apply(&c); }, [this] { Restore(); });
}

void RoomWinterRegions::onDisable() {
    hook_.unregister();
    // With the hook gone no end-of-camera call will follow, so whatever is still switched off has
    // to be put back here.
    Restore();
}

int RoomWinterRegions::FindArea(Vec3 position) const {
    // Where areas overlap the first in the list wins, so the order of the areas matters.
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].Contains(position)) return static_cast<int>(i);
    return -1;
}

bool RoomWinterRegions::HidesOutdoorsForCamera(const Camera* camera) const {
    if (!isActiveAndEnabled() || !camera || !render_util::isGameCamera(*camera)) return false;
    return FindArea(camera->transform().position()) == schoolArea;
}

// Restore enables each recorded renderer without knowing its former state, so only a renderer that
// was enabled may be passed in.
void RoomWinterRegions::HideOne(Renderer& r, const Ref<Renderer>& ref) {
    r.setEnabled(false);
    changed_.push_back(ref);
}

void RoomWinterRegions::Hide(const std::vector<Ref<Renderer>>& renderers) {
    for (const Ref<Renderer>& ref : renderers)
        if (Renderer* r = ref.get(); r && drawable(*r)) HideOne(*r, ref);
}

void RoomWinterRegions::Apply(Camera* camera) {
    // Comes before the early return and the drawable tests, so neither sees what an earlier call
    // left switched off.
    Restore();
    LastArea = -1;
    LastHidden = 0;
    if (!render_util::gamePlaying() || !camera || !render_util::isGameCamera(*camera) || areas.empty()) return;
    LastArea = FindArea(camera->transform().position());
    // A camera in no area has LastArea -1, which matches no index, so the interiors of all areas
    // are hidden.
    for (size_t i = 0; i < areas.size(); ++i)
        if (static_cast<int>(i) != LastArea) Hide(areas[i].interiors);
    const bool inSchool = LastArea == schoolArea;
    for (const Ref<Renderer>& ref : movingVisuals_) {
        Renderer* r = ref.get();
        if (!r || !drawable(*r)) continue;
        const int a = FindArea(r->bounds().center);
        // The centre of the bounds decides the area. With the school at 0 and the camera outdoors
        // (-1), a visual in area 2 is hidden and one outdoors stays; from inside the school the
        // outdoor one goes too.
        if ((a >= 0 && a != LastArea) || (inSchool && a != schoolArea)) HideOne(*r, ref);
    }
    if (inSchool) {
        Hide(outdoors);
        for (const Ref<Terrain>& ref : terrains) {
            Terrain* t = ref.get();
            if (!t) continue;
            terrainStates_.push_back({ref, t->drawHeightmap, t->drawTreesAndFoliage});
            t->drawHeightmap = false;
            t->drawTreesAndFoliage = false;
        }
    }
    // Counts renderers only; switched-off terrains are not included.
    LastHidden = static_cast<int>(changed_.size());
}

// Can be called at any time: both lists end up empty, so a second call in a row changes nothing.
void RoomWinterRegions::Restore() {
    for (const Ref<Renderer>& ref : changed_)
        if (Renderer* r = ref.get()) r->setEnabled(true);
    changed_.clear();
    // Newest first: a terrain listed twice gets back what it had before the first entry switched it off.
    for (auto it = terrainStates_.rbegin(); it != terrainStates_.rend(); ++it) {
        if (Terrain* t = it->terrain.get()) {
            t->drawHeightmap = it->height;
            t->drawTreesAndFoliage = it->foliage;
        }
    }
    terrainStates_.clear();
}

void RoomWinterRegions::lateUpdate() { RefreshMovingVisuals(); }

void RoomWinterRegions::RefreshMovingVisuals() {
    Transform* root = movingVisualRoot.get();
    if (!root || Time::unscaledTime() < refreshAt_) return;
    // Unscaled time keeps the rebuilds going when the game's time scale is 0. A renderer added
    // under the root just after a rebuild is not considered for about half a second.
    refreshAt_ = Time::unscaledTime() + 0.5;
    scratch_.clear();
    root->gameObject().collectInChildren<Renderer>(scratch_, true);
    movingVisuals_.clear();
    // An upper bound, since UI renderers are still counted in scratch_ and the camera's own area
    // is never hidden.
    size_t most = outdoors.size() + scratch_.size();
    for (const Area& a : areas) most += a.interiors.size();
    changed_.reserve(most);
    for (Renderer* r : scratch_) {
        // World-space UI is never hidden by area (particle effects have no renderer of their own here).
        bool ui = false;
        for (const Transform* t = &r->transform(); t && !ui; t = t->parent())
            ui = t->gameObject().getComponent<Canvas>() != nullptr;
        if (!ui) movingVisuals_.emplace_back(r);
    }
}

void RoomWinterRegions::reflect(Reflect<RoomWinterRegions>& r) {
    r.order(1000)
        .field("areas", &RoomWinterRegions::areas)
        .field("outdoors", &RoomWinterRegions::outdoors)
        .field("terrains", &RoomWinterRegions::terrains)
        .field("movingVisualRoot", &RoomWinterRegions::movingVisualRoot)
        .field("schoolArea", &RoomWinterRegions::schoolArea)
        .field("LastArea", &RoomWinterRegions::LastArea)
        .field("LastHidden", &RoomWinterRegions::LastHidden);
}

}  // namespace hn
