#pragma once
// Static scenery prepared once a scene has started: listed groups of mesh renderers batched statically (at
// most two groups a frame, each once all its renderers are ready), far LOD props given their near
// renderer's lightmap and batched together, and lightmap values re-applied to a lit menu backdrop.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/reflect.h"

namespace hn {

class RoomDeferredStaticBatching : public Component {
public:
    struct Group {
        Ref<GameObject> root;
        std::vector<Ref<MeshRenderer>> renderers;
        bool complete = false;  ///< not saved with the scene
        static void reflect(Record<Group>& r) {
            r.field("root", &Group::root).field("renderers", &Group::renderers);
        }
    };
    std::vector<Group> groups;
    int CompletedGroups = 0;
    int BatchedRenderers = 0;
    double PreparationMilliseconds = 0;

    void update() override;
    static void reflect(Reflect<RoomDeferredStaticBatching>& r);

private:
    std::vector<GameObject*> objects_;
};

class RoomPropLODLighting : public Component {
public:
    Ref<MeshRenderer> nearRenderer;
    Ref<MeshRenderer> farRenderer;
    Vec4 bakedScaleOffset{1, 1, 0, 0};
    Vec4 realtimeScaleOffset{1, 1, 0, 0};

    void onEnable() override { Apply(); }
    /// The far renderer takes the near renderer's lightmaps (unless it is already in a static batch).
    void Apply();
    /// Stores the near renderer's current scale-offsets (a set-up step whose results go into the scene).
    void Configure();
    static void reflect(Reflect<RoomPropLODLighting>& r);
};

class RoomPropLODBatching : public Component {
public:
    std::vector<Ref<RoomPropLODLighting>> props;
    std::vector<uint8_t> complete;  ///< one per prop

    void update() override;
    static void reflect(Reflect<RoomPropLODBatching>& r);

private:
    std::vector<GameObject*> objects_;
};

class MenuBackdropLighting : public Component {
public:
    struct Binding {
        Ref<MeshRenderer> renderer;
        int index = -1;
        Vec4 scaleOffset{1, 1, 0, 0};
        static void reflect(Record<Binding>& r) {
            r.field("renderer", &Binding::renderer).field("index", &Binding::index).field("scaleOffset", &Binding::scaleOffset);
        }
    };
    std::vector<Binding> bindings;

    void onEnable() override { Apply(); }
    void start() override { Apply(); }
    void Apply();
    static void reflect(Reflect<MenuBackdropLighting>& r);
};

}  // namespace hn
