#pragma once
// The winter map's areas (indoor places, one of them the school). For each game camera the area holding it
// is found; every other area's interiors and the moving visuals standing in another area are switched off
// for that camera's rendering, and from inside the school also the outdoors and the terrains' heightmap and
// tree drawing. Everything switched is switched back once the camera has rendered.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "engine/scene/reflect.h"
#include "game/render/render_hook.h"

namespace hn {

class RoomWinterRegions : public Component {
public:
    struct Area {
        std::string name;                 ///< a label for editing
        Bounds bounds;                    ///< world space
        std::vector<Vec2> floorTriangles; ///< world (x, z), three at a time; empty: the whole box
        std::vector<Ref<Renderer>> interiors;

        /// Inside the box (faces count) and, with an outline, inside one of its triangles within 0.01 of
        /// an edge, either winding.
        bool Contains(Vec3 p) const;
        static float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

        static void reflect(Record<Area>& r) {
            r.field("name", &Area::name)
                .field("bounds", &Area::bounds)
                .field("floorTriangles", &Area::floorTriangles)
                .field("interiors", &Area::interiors);
        }
    };

    std::vector<Area> areas;
    std::vector<Ref<Renderer>> outdoors;
    std::vector<Ref<Terrain>> terrains;
    Ref<Transform> movingVisualRoot;
    int schoolArea = 0;
    /// Area of the last camera handled (-1 none) and the renderers hidden for it.
    int LastArea = -1;
    int LastHidden = 0;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void Apply(Camera* camera);
    void Restore();
    int FindArea(Vec3 position) const;
    /// Active and enabled, the camera a game camera standing in the school area. Changes nothing.
    bool HidesOutdoorsForCamera(const Camera* camera) const;
    /// Rebuilds the moving visuals now when due (the late step calls it).
    void RefreshMovingVisuals();
    const std::vector<Ref<Renderer>>& movingVisuals() const { return movingVisuals_; }
    const std::vector<Ref<Renderer>>& changed() const { return changed_; }

    static void reflect(Reflect<RoomWinterRegions>& r);

private:
    struct TerrainState {
        Ref<Terrain> terrain;
        bool height = true, foliage = true;
    };
    void Hide(const std::vector<Ref<Renderer>>& renderers);
    void HideOne(Renderer& r, const Ref<Renderer>& ref);

    std::vector<Ref<Renderer>> changed_;
    std::vector<TerrainState> terrainStates_;
    std::vector<Ref<Renderer>> movingVisuals_;
    std::vector<Renderer*> scratch_;
    double refreshAt_ = 0;
    CameraHook hook_;
};

}  // namespace hn
